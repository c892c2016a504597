#pragma once
// setenv and unsetenv, which the tests' scoped environment variables use and
// the Windows C library lacks; put before every test source of the Windows
// build (-include).

#ifdef __cplusplus
extern "C" {
#endif

int setenv(const char* name, const char* value, int overwrite);
int unsetenv(const char* name);

#ifdef __cplusplus
}
#endif
