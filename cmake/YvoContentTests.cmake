# Read by CTest after the suites are listed: the broken-copy suites run content-check on a full
# copy of the built content once per fault, about five to ten seconds each under the sanitizers;
# with all four settings a quarter can outgrow the default five minutes on a loaded machine.
set_tests_properties(test_tools.Copies/ContentCheckBroken test_tools.MoreCopies/ContentCheckBroken
                     test_tools.FurtherCopies/ContentCheckBroken test_tools.LastCopies/ContentCheckBroken
                     PROPERTIES TIMEOUT 900)
# Next in length after the whole-game runs: started with them (see YvoWholeGameTests.cmake).
set_tests_properties(test_tools.Copies/ContentCheckBroken test_tools.MoreCopies/ContentCheckBroken
                     test_tools.FurtherCopies/ContentCheckBroken test_tools.LastCopies/ContentCheckBroken
                     PROPERTIES COST 300)
# The content checks of the whole built content: two to three minutes each under the sanitizers
# on a quiet machine, more beside other suites.
set_tests_properties(test_tools.ContentCheck test_tools.ContentCheckLevels
                     test_tools.ContentCheckTutorials PROPERTIES TIMEOUT 900)
