// Every test executable starts as from a plain shell, however it was started: the signals a
// program's end depends on at their defaults and none blocked, and none of the suite's own
// variables set. A run in the background (INT ignored), under nohup (HUP ignored) or from a caller
// that blocked signals would hand those to the library, which rightly keeps an inherited "ignore",
// and to every child a test starts; a user's BREMTOK would point the tests at another suite
// directory than the build's. A test that wants one sets it.
#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace {

const bool Plain_Start = [] {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGCHLD, SIGALRM})
        std::signal(signal_number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
    for (const char* variable : {"BREMTOK", "BREMTOK_SF_KERNEL"}) unsetenv(variable);
    return true;
}();

}  // namespace
