// The translation unit the tests' shared precompiled headers are built in; see
// tiko_add_test_precompiled_headers in cmake/TikoTesting.cmake.
