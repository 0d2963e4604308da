// A shared library with none of the functions of the library whose name it is given: what a
// program finds when a foreign or broken copy of that library comes first on its search path.
extern "C" int vrk_empty_library_marker() {
    return 0;
}
