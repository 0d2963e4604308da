// A shared library without the importer export, for the tests.
extern "C" __attribute__((visibility("default"))) int vrk7imp_Other() { return 1; }
