# zovidu_layer(<name> DEPENDS <targets...> [EXCLUDE <files...>])
# Builds the static library zovidu_<name> from every source in the calling folder.
# A folder without sources yet becomes an interface library, so the layer graph stays whole.
#
# A layer links only the layers below it: each zovidu_ target it names must exist already (the
# top CMakeLists adds the layers lowest first). What a layer may include follows from the same
# list, and zovidu_check_layer_includes() refuses the build on an include that climbs.
function(zovidu_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  set(below "")
  foreach(dep ${ARG_DEPENDS})
    if(dep MATCHES "^zovidu_(.+)$")
      set(layer ${CMAKE_MATCH_1})
      if(NOT TARGET ${dep})
        message(FATAL_ERROR "Layer ${name} links ${dep}, which is not a layer below it")
      endif()
      get_property(under GLOBAL PROPERTY ZOVIDU_BELOW_${layer})
      list(APPEND below ${layer} ${under})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES below)
  set_property(GLOBAL PROPERTY ZOVIDU_BELOW_${name} ${below})
  set_property(GLOBAL APPEND PROPERTY ZOVIDU_LAYERS ${name})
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

# zovidu_check_layer_includes()
# Called once all layers are added: writes each layer's list of the layers below it and checks,
# at every build in which a source changed, that no source includes a header of a layer that is
# not below its own (cmake/CheckLayerIncludes.cmake).
function(zovidu_check_layer_includes)
  get_property(layers GLOBAL PROPERTY ZOVIDU_LAYERS)
  set(map "set(ZOVIDU_LAYERS ${layers})\n")
  set(sources "")
  foreach(layer ${layers})
    get_property(below GLOBAL PROPERTY ZOVIDU_BELOW_${layer})
    string(APPEND map "set(ZOVIDU_BELOW_${layer} ${below})\n")
    file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer}/*.cpp ${PROJECT_SOURCE_DIR}/${layer}/*.h)
    list(APPEND sources ${files})
  endforeach()
  set(ZOVIDU_LAYER_MAP ${PROJECT_BINARY_DIR}/LayerMap.cmake PARENT_SCOPE)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/LayerMap.cmake CONTENT "${map}")
  set(stamp ${PROJECT_BINARY_DIR}/layer-includes.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMAP=${PROJECT_BINARY_DIR}/LayerMap.cmake -DROOT=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${PROJECT_BINARY_DIR}/LayerMap.cmake ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    COMMENT "Checking that every include points at a layer below"
    VERBATIM)
  add_custom_target(layer_includes ALL DEPENDS ${stamp})
endfunction()
