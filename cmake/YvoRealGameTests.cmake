# Read by CTest after the suites are listed: the real-game runs measure on-screen timing, so
# they run one at a time. Each keeps a little over one core busy (the software OpenGL drawing
# the game, the game, the X server, the test reading the screen) and waits at the game's pace,
# so the other suites run beside it.
set(_yvo_real_game_runs
    test_game_program_display.WholeGamePlayedTest
    test_game_program_display.SoakTest
    test_game_play_display.LevelLooksDisplayTest
    test_game_program_display.ActEndsTest
    test_game_program_display.PlimovaGameTest
    test_game_play_display.GamePlayDisplayTest
    test_game_menus_display.MenusDisplayTest
    test_game_play_display.Acts/ActOpeningDisplayTest
    test_game_program_display.ShopPlayedTest
    test_game_program_display.EndToEndScriptTest
    test_game_play_display.GameShopDisplayTest
    test_game_play_display.GameShopLargestBudgetTest
    test_game_program_display.AwardsScreenPlayedTest)
set_tests_properties(${_yvo_real_game_runs} PROPERTIES RESOURCE_LOCK real_game)
# Together they are the longest chain of the suite. On a clean clone CTest has no times of its
# own yet and starts the highest COST first: the chain then starts at once, longest first, and
# the other suites fill the second core around it instead of the chain running alone at the end.
set(_yvo_cost 9000)
foreach(_run ${_yvo_real_game_runs})
  set_tests_properties(${_run} PROPERTIES COST ${_yvo_cost})
  math(EXPR _yvo_cost "${_yvo_cost} - 100")
endforeach()
# The end-to-end run plays the whole flow from the archive alone, from the logos through level 1
# back to the menu, in one launch: about a minute on a quiet machine.
set_tests_properties(test_game_program_display.EndToEndScriptTest PROPERTIES TIMEOUT 600)
# A new player plays from the logos through the days of 1.1 and 1.2 (after their tutorials), the
# first shop and 1.3 to its medal: about ten minutes, most of it the three days' own length.
set_tests_properties(test_game_program_display.WholeGamePlayedTest PROPERTIES TIMEOUT 1500)
# The soak plays the real game for two minutes (PLIMOVA_SOAK_SECONDS) after its start-up, and
# may go on for a few more to reach a level a loaded machine was slow to load, then takes the
# game back to its menu.
set_tests_properties(test_game_program_display.SoakTest PROPERTIES TIMEOUT 900)
# Each act's end loads its last level through the shop, wins it with debug mode's keys and
# reads the comic or the final credits that follow, the four in one launch: about two minutes.
set_tests_properties(test_game_program_display.ActEndsTest PROPERTIES TIMEOUT 900)
# The awards screen opens from the menu: well under a minute.
set_tests_properties(test_game_program_display.AwardsScreenPlayedTest PROPERTIES TIMEOUT 300)
