// Preloaded into the sanitizer suite's processes: libraries that the engine
// and Qt open and close at run time stay mapped until exit. A library's static
// data holds pointers to blocks it keeps for the life of the process; once the
// library is unmapped, LeakSanitizer no longer sees those pointers and reports
// the blocks as leaks with a stack it cannot name.
extern "C" int dlclose(void *)
{
    return 0;
}
