# Read by CTest after the suites are listed: the broken-copy suites run content-check on a full
# copy of the built content once per fault, about five seconds each under the sanitizers; with
# all four settings each half outgrows the default five minutes on a loaded machine.
set_tests_properties(test_tools.Copies/ContentCheckBroken test_tools.MoreCopies/ContentCheckBroken
                     PROPERTIES TIMEOUT 900)
# Next in length after the whole-game runs: started with them (see YvoWholeGameTests.cmake).
set_tests_properties(test_tools.Copies/ContentCheckBroken test_tools.MoreCopies/ContentCheckBroken
                     PROPERTIES COST 500)
