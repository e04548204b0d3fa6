# Read by CTest after the suites are listed: each whole-game run plays every level of the built
# content in the real game, headless; the four runs go side by side, each in its own process.
set_tests_properties(test_game_play.WholeGameStandardWellPlayed
                     test_game_play.WholeGameStandardCareless
                     test_game_play.WholeGameEasyWellPlayed
                     test_game_play.WholeGameEasyCareless PROPERTIES TIMEOUT 1800)
