# Runs a headless race and checks its JSON report.
#   cmake -DBRISKLANE=<exe> -DREPORT=<file> -DSETTINGS=<fresh store file> -DRACE_ARGS="a|b|c"
#         [-DENDED=crash|time|bomb|running]
#         [-DMIN_SECONDS=x] [-DMAX_SECONDS=y] [-DSCORE_KEY=bestScoreTimeAttack] [-DSAME_AS=<other report>]
#         -P RaceReport.cmake
# SCORE_KEY: the stored best score must be the run's score truncated, and the play count 1.
# SAME_AS: the report must equal another one, wall time aside (the same seed repeats exactly).
string(REPLACE "|" ";" RACE_ARGS "${RACE_ARGS}")
file(REMOVE "${REPORT}" "${SETTINGS}" "${SETTINGS}-wal" "${SETTINGS}-shm")
execute_process(COMMAND ${BRISKLANE} race --headless ${RACE_ARGS} --settings "${SETTINGS}" --report "${REPORT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the race exited with ${rc}\n${out}\n${err}")
endif()
file(READ "${REPORT}" report)

string(JSON ended GET "${report}" ended)
string(JSON seconds GET "${report}" simulatedSeconds)
message(STATUS "ended ${ended} after ${seconds} s")
if(DEFINED ENDED AND NOT ended STREQUAL ENDED)
  message(FATAL_ERROR "expected the run to end by '${ENDED}', it ended by '${ended}'\n${report}")
endif()
if(DEFINED MIN_SECONDS AND seconds LESS MIN_SECONDS)
  message(FATAL_ERROR "the run lasted ${seconds} s, less than ${MIN_SECONDS} s\n${report}")
endif()
if(DEFINED MAX_SECONDS AND seconds GREATER MAX_SECONDS)
  message(FATAL_ERROR "the run lasted ${seconds} s, more than ${MAX_SECONDS} s\n${report}")
endif()

if(DEFINED SCORE_KEY)
  string(JSON score GET "${report}" score)
  string(JSON stored GET "${report}" stored ${SCORE_KEY})
  string(JSON played GET "${report}" stored TotalPlayedCount)
  string(REGEX REPLACE "\\..*$" "" truncated "${score}")
  if(NOT stored EQUAL truncated)
    message(FATAL_ERROR "stored ${SCORE_KEY} ${stored} is not the run's score ${score}\n${report}")
  endif()
  if(NOT played EQUAL 1)
    message(FATAL_ERROR "TotalPlayedCount is ${played}, expected 1\n${report}")
  endif()
endif()

if(DEFINED SAME_AS)
  file(READ "${SAME_AS}" other)
  string(JSON report REMOVE "${report}" wallSeconds)
  string(JSON other REMOVE "${other}" wallSeconds)
  if(NOT report STREQUAL other)
    message(FATAL_ERROR "two runs with the same seed differ:\n${report}\n---\n${other}")
  endif()
endif()
