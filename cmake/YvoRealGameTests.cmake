# Read by CTest after the suites are listed. The real-game runs measure on-screen timing, so
# they must not crowd the machine: each keeps about one core busy (the software OpenGL drawing
# the game, the game, the X server, the test reading the screen) and waits at the game's pace.
# They run in two lanes, one run at a time in each, and the other suites run beside them. Two
# runs at once load two cores as much as one run beside a CPU-bound suite, a load every run
# passes under. In a single lane they were the suite's longest chain: on two quiet cores the
# second core idled for minutes once the other suites were done.
set(_yvo_real_game_lane_a
    test_game_program_display.WholeGamePlayedTest
    test_game_program_display.ActEndsTest
    test_game_program_display.ShopPlayedTest
    test_game_program_display.EndToEndScriptTest
    test_game_program_display.AwardsScreenPlayedTest)
set(_yvo_real_game_lane_b
    test_game_program_display.SoakTest
    test_game_play_display.LevelLooksDisplayTest
    test_game_program_display.PlimovaGameTest
    test_game_play_display.GamePlayDisplayTest
    test_game_play_display.Acts/ActOpeningDisplayTest
    test_game_menus_display.MenusDisplayTest
    test_game_play_display.GameShopDisplayTest
    test_game_play_display.GameShopLargestBudgetTest
    test_game_program_display.DisplayLostTest)
set_tests_properties(${_yvo_real_game_lane_a} PROPERTIES RESOURCE_LOCK real_game_a)
set_tests_properties(${_yvo_real_game_lane_b} PROPERTIES RESOURCE_LOCK real_game_b)
# On a clean clone CTest has no times of its own yet and starts the highest COST first: both
# lanes then start at once, each longest first, instead of running alone at the end after the
# longest headless suites.
set(_yvo_cost 9000)
foreach(_run ${_yvo_real_game_lane_a})
  set_tests_properties(${_run} PROPERTIES COST ${_yvo_cost})
  math(EXPR _yvo_cost "${_yvo_cost} - 100")
endforeach()
set(_yvo_cost 8950)
foreach(_run ${_yvo_real_game_lane_b})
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
