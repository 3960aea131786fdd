# zovidu_layer(<name> DEPENDS <targets...> [EXCLUDE <files...>])
# Builds the static library zovidu_<name> from every source in the calling folder.
# A folder without sources yet becomes an interface library, so the layer graph stays whole.
function(zovidu_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(x ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(zovidu_${name} STATIC ${sources})
    target_include_directories(zovidu_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(zovidu_${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(zovidu_${name} INTERFACE)
    target_include_directories(zovidu_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(zovidu_${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# zovidu_test(<layer> LIBS <targets...>)
# One test program per tests/<layer> folder; every TEST in it becomes a CTest test.
function(zovidu_test layer)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${layer} ${sources})
  target_link_libraries(test_${layer} PRIVATE zovidu_testsupport ${ARG_LIBS})
  gtest_discover_tests(test_${layer}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
