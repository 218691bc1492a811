# The grain kernels, one file per instruction set, each with its own flags;
# grain_kernels.cpp learns which are there from SPRINZ_KERNELS_<FORM>.
set(_kernels ${CMAKE_CURRENT_LIST_DIR})
target_sources(sprinz_engine PRIVATE ${_kernels}/grain_kernels.cpp ${_kernels}/kernels_scalar.cpp)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86|x86)$")
  target_sources(sprinz_engine PRIVATE ${_kernels}/kernels_sse2.cpp)
  target_compile_definitions(sprinz_engine PRIVATE SPRINZ_KERNELS_SSE2)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    target_sources(sprinz_engine PRIVATE ${_kernels}/kernels_avx2.cpp)
    set_source_files_properties(${_kernels}/kernels_avx2.cpp PROPERTIES COMPILE_OPTIONS "-mavx2")
    target_compile_definitions(sprinz_engine PRIVATE SPRINZ_KERNELS_AVX2)
    # Not on Windows: MinGW-w64's GCC does not realign the stack for the
    # 64-byte spills these registers may need.
    if(NOT WIN32)
      target_sources(sprinz_engine PRIVATE ${_kernels}/kernels_avx512.cpp)
      set_source_files_properties(${_kernels}/kernels_avx512.cpp PROPERTIES COMPILE_OPTIONS "-mavx512f")
      target_compile_definitions(sprinz_engine PRIVATE SPRINZ_KERNELS_AVX512)
    endif()
  endif()
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  target_sources(sprinz_engine PRIVATE ${_kernels}/kernels_neon.cpp)
  target_compile_definitions(sprinz_engine PRIVATE SPRINZ_KERNELS_NEON)
endif()
