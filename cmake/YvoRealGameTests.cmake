# Read by CTest after the suites are listed: the real-game runs measure on-screen timing, so
# they run one at a time. Each keeps about 1.3 to 1.7 cores busy (the game, the software OpenGL
# that draws it, the X server, the player reading the screen) and waits at the game's pace, so
# the other suites run beside it: pinned to two cores beside a content check on broken copies,
# each passed, 5 % to 50 % slower than in a full run.
# The whole-game run still runs alone: beside that check it failed both trials, once finding
# the in-game menu's Resume lit at 1.3's second pause, once waiting for a level's result.
set_tests_properties(test_game_program_display.WholeGamePlayedTest PROPERTIES RUN_SERIAL TRUE)
set_tests_properties(test_game_program_display.PlimovaGameTest
                     test_game_map_display.MapSceneDisplayTest
                     test_game_program_display.EndToEndScriptTest
                     test_game_play_display.GamePlayDisplayTest
                     test_game_menus_display.MenusDisplayTest
                     test_game_program_display.WholeGamePlayedTest
                     test_game_program_display.GameFromTheArchiveTest
                     test_game_program_display.ShopPlayedTest
                     test_game_play_display.GameShopDisplayTest
                     test_game_play_display.GameShopLargestBudgetTest
                     test_game_play_display.LevelLooksDisplayTest
                     test_game_play_display.Acts/ActOpeningDisplayTest
                     test_game_program_display.ActOneEndTest
                     test_game_program_display.ActTwoEndTest
                     test_game_program_display.ActThreeEndTest
                     test_game_program_display.ActFourEndTest
                     test_game_program_display.AwardsScreenPlayedTest
                     PROPERTIES RESOURCE_LOCK real_game)
# The end-to-end run plays the whole flow, from the logos through level 1 back to the menu, in
# one launch: about two and a half minutes on a quiet machine.
set_tests_properties(test_game_program_display.EndToEndScriptTest PROPERTIES TIMEOUT 600)
# A new player plays from the logos through the days of 1.1 and 1.2 (after their tutorials), the
# first shop and into 1.3: about ten minutes, most of it the two days' own length.
set_tests_properties(test_game_program_display.WholeGamePlayedTest PROPERTIES TIMEOUT 1500)
# The game from the archive alone, from the logos to level 1's HUD: a minute and a half.
set_tests_properties(test_game_program_display.GameFromTheArchiveTest PROPERTIES TIMEOUT 600)
# The soak plays the real game for two minutes (PLIMOVA_SOAK_SECONDS) after its start-up, and
# may go on for a few more to reach a level a loaded machine was slow to load, then takes the
# game back to its menu.
set_tests_properties(test_game_program_display.SoakTest PROPERTIES RESOURCE_LOCK real_game
                     TIMEOUT 900)
# Each act's end loads its last level through the shop, wins it with debug mode's keys and
# reads the comic or the final credits that follow: a few minutes each.
set_tests_properties(test_game_program_display.ActOneEndTest
                     test_game_program_display.ActTwoEndTest
                     test_game_program_display.ActThreeEndTest
                     test_game_program_display.ActFourEndTest PROPERTIES TIMEOUT 600)
# The awards screen opens from the menu: well under a minute.
set_tests_properties(test_game_program_display.AwardsScreenPlayedTest PROPERTIES TIMEOUT 300)
