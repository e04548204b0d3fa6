# Read by CTest after the suites are listed: each whole-game run plays every level of the built
# content in the real game, headless; the four runs go side by side, each in its own process.
set_tests_properties(test_game_play.WholeGameStandardWellPlayed
                     test_game_play.WholeGameStandardCareless
                     test_game_play.WholeGameEasyWellPlayed
                     test_game_play.WholeGameEasyCareless PROPERTIES TIMEOUT 1800)
# The longest entries of the suite: started first, so that on two cores the short suites fill
# the other core around them instead of one run being left alone at the end. (Once CTest has
# timed a run here, its measured times take over.)
set_tests_properties(test_game_play.WholeGameStandardWellPlayed
                     test_game_play.WholeGameStandardCareless
                     test_game_play.WholeGameEasyWellPlayed
                     test_game_play.WholeGameEasyCareless PROPERTIES COST 1000)
