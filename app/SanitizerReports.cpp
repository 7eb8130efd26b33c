// Built into the memory check build only (BRENTA_SANITIZE): every UBSan report also goes to the
// sanitizers' log file of the process.
//
// With GCC the two sanitizers are two runtimes. AddressSanitizer writes its reports to the file
// its log_path names, but UBSan's own log_path never reaches UBSan's printing and its reports
// go to the standard error only, where the report of a program a test started (the wait
// screen, a workstation, the program itself) is lost. UBSan calls this hook on every report
// it does not suppress; the line it writes goes through AddressSanitizer's reporting, to the
// same log file as AddressSanitizer's reports.
#include <cstdio>

extern "C" {

void __ubsan_get_current_report_data(const char **kind, const char **message,
                                     const char **file, unsigned *line, unsigned *column,
                                     char **address);
void __sanitizer_report_error_summary(const char *summary);

void __ubsan_on_report()
{
    const char *kind = "", *message = "", *file = "";
    unsigned line = 0, column = 0;
    char *address = nullptr;
    __ubsan_get_current_report_data(&kind, &message, &file, &line, &column, &address);
    char text[2048];
    std::snprintf(text, sizeof text, "UndefinedBehaviorSanitizer: %s at %s:%u:%u: %s", kind,
                  file ? file : "?", line, column, message ? message : "");
    __sanitizer_report_error_summary(text);
}

} // extern "C"
