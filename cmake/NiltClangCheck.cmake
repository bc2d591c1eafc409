# The clang check (scripts/clang-check): CI builds and tests with g++, and
# the fuzz build compiles only the readers with clang, so every translation
# unit the build has (the libraries, the editor's main, the tests, the
# benchmarks, the fuzz targets and their drivers) is also compiled by clang
# in the fuzz build's folder, without generating code. A target's check,
# <target>_clang_check, has its sources, in the same batches, its
# definitions, options, include folders and precompiled headers; of what it
# links, the imported libraries themselves and our own libraries' usage
# requirements only, since linking those would build them whole.
# nilt_all_clang_checks builds every check; a target whose sources another
# target's check compiles already sets NILT_CLANG_CHECKED_ELSEWHERE.

# The usage requirements of `target`'s links given to `check`, walking our
# own libraries down to the imported ones.
function(nilt_clang_check_links check target)
  get_target_property(pending ${target} LINK_LIBRARIES)
  if(NOT pending)
    return()
  endif()
  set(seen "")
  while(pending)
    list(POP_FRONT pending library)
    # Plain library files and generator expressions carry no usage.
    if(library IN_LIST seen OR NOT TARGET "${library}")
      continue()
    endif()
    list(APPEND seen "${library}")
    get_target_property(imported ${library} IMPORTED)
    if(imported)
      target_link_libraries(${check} PRIVATE ${library})
      continue()
    endif()
    foreach(usage INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      get_target_property(values ${library} INTERFACE_${usage})
      if(values)
        set_property(TARGET ${check} APPEND PROPERTY ${usage} "${values}")
      endif()
    endforeach()
    get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
endfunction()

# A check for every target of the current folder that compiles sources of
# the project. Called at the end of each folder's list file, so that the
# folder's source properties (definitions of one file, a file without the
# precompiled headers) hold for the checks as for the targets.
function(nilt_add_clang_checks)
  if(NOT NILT_FUZZ)
    return()
  endif()
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR target MATCHES "_clang_check$")
      continue()
    endif()
    get_target_property(elsewhere ${target} NILT_CLANG_CHECKED_ELSEWHERE)
    if(elsewhere)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(sourceDir ${target} SOURCE_DIR)
    set(checked "")
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${sourceDir}" NORMALIZE OUTPUT_VARIABLE absolute)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${absolute}" NORMALIZE inProject)
      if(inProject AND NOT absolute MATCHES "^${CMAKE_BINARY_DIR}/")
        list(APPEND checked "${absolute}")
      endif()
    endforeach()
    # Headers alone are compiled by no one (a library of resources, or the
    # shared one the tests link, made of the others' objects).
    if(NOT checked MATCHES "\\.cpp(;|$)")
      continue()
    endif()
    set(check ${target}_clang_check)
    add_library(${check} OBJECT EXCLUDE_FROM_ALL ${checked})
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES AUTOMOC UNITY_BUILD PRECOMPILE_HEADERS)
      get_target_property(value ${target} ${property})
      if(NOT value STREQUAL "value-NOTFOUND")
        set_property(TARGET ${check} PROPERTY ${property} "${value}")
      endif()
    endforeach()
    get_target_property(reuse ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(reuse)
      set_property(TARGET ${check} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${reuse}_clang_check)
    endif()
    nilt_clang_check_links(${check} ${target})
    # Qt's headers refuse code that is not position independent.
    set_target_properties(${check} PROPERTIES POSITION_INDEPENDENT_CODE ON
      CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/scripts/syntax-only-compile)
    set_property(GLOBAL APPEND PROPERTY NILT_CLANG_CHECKS ${check})
  endforeach()
endfunction()

# The target that builds every check, once all folders made theirs.
function(nilt_add_clang_check_target)
  if(NOT NILT_FUZZ)
    return()
  endif()
  get_property(checks GLOBAL PROPERTY NILT_CLANG_CHECKS)
  add_custom_target(nilt_all_clang_checks)
  add_dependencies(nilt_all_clang_checks ${checks})
endfunction()
