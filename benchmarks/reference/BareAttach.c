/* The reference of brenta-db's rows in bench_process: a minimal program that attaches to a
 * database (the first argument) with the embedded engine and detaches. It does what any
 * program of this machine must to reach the database, no less: the same client library and
 * engine, the same character set (UTF8), and the installed ICU under the name the engine asks
 * for first (the shortcut the program takes, libicuuc.so.5 beside it); so the ratio of a row to
 * it is what the program adds. */
#include <ibase.h>

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static void loadEngineIcu(void)
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 32);
    if (n <= 0)
        return;
    path[n] = '\0';
    char *slash = strrchr(path, '/');
    if (!slash)
        return;
    strcpy(slash + 1, "libicuuc.so.5");
    dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

static int append(char *dpb, int at, char item, const char *value)
{
    const size_t length = strlen(value);
    dpb[at++] = item;
    dpb[at++] = (char)length;
    memcpy(dpb + at, value, length);
    return at + (int)length;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "uso: %s BANCO\n", argv[0]);
        return 2;
    }
    loadEngineIcu();
    char dpb[64];
    int length = 0;
    dpb[length++] = isc_dpb_version1;
    length = append(dpb, length, isc_dpb_user_name, "SYSDBA");
    length = append(dpb, length, isc_dpb_lc_ctype, "UTF8");
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, argv[1], &db, (short)length, dpb)) {
        isc_print_status(status);
        return 1;
    }
    if (isc_detach_database(status, &db)) {
        isc_print_status(status);
        return 1;
    }
    return 0;
}
