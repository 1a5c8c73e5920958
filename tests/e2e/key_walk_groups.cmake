# Included by ctest: one test per terminal type and place of the key-variant
# walk, each running its cases in one program and one tmux server, as the
# cases of a group share them. gtest still reports every case by name.
# E2E_PROGRAM and E2E_WALK_FILTER come from the file that includes this one.
execute_process(COMMAND "${E2E_PROGRAM}" --gtest_list_tests "--gtest_filter=${E2E_WALK_FILTER}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  # Reported as a failing test rather than lost: the program is run again and fails.
  add_test("${E2E_WALK_FILTER} (not listed)" "${E2E_PROGRAM}" "--gtest_filter=${E2E_WALK_FILTER}")
  set_tests_properties("${E2E_WALK_FILTER} (not listed)" PROPERTIES LABELS e2e)
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(groups)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^/ ]+)/([^_ ]+)_([^ ]+)")
    # Test/Key_term: the group is the test and the terminal type.
    set(group "${suite}.${CMAKE_MATCH_1}/*_${CMAKE_MATCH_3}")
    string(MAKE_C_IDENTIFIER "${group}" id)
    if(NOT DEFINED cases_${id})
      list(APPEND groups "${group}")
      set(cases_${id} "${suite}.${CMAKE_MATCH_1}/${CMAKE_MATCH_2}_${CMAKE_MATCH_3}")
    else()
      string(APPEND cases_${id} ":${suite}.${CMAKE_MATCH_1}/${CMAKE_MATCH_2}_${CMAKE_MATCH_3}")
    endif()
  endif()
endforeach()
# A group runs far longer than a lone case: its cost, when ctest has no
# times of its own yet, puts it first in a parallel run.
foreach(group IN LISTS groups)
  string(MAKE_C_IDENTIFIER "${group}" id)
  string(REPLACE ":" ";" cases "${cases_${id}}")
  list(LENGTH cases count)
  add_test("${group}" "${E2E_PROGRAM}" "--gtest_filter=${cases_${id}}")
  set_tests_properties("${group}" PROPERTIES LABELS e2e COST ${count} SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endforeach()
