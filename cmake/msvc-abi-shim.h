/* Force-included by cmake/clang-cl-msvc.cmake only. Wine's C runtime headers,
   which stand in for MSVC's here, lack declarations that MSVC's own headers
   have and that libc++, spdlog and fmt use; the real build never sees this file. */
#pragma once

/* Wine's winnt.h defines an intrinsic that clang already provides. */
#define _InterlockedCompareExchange128 wine_InterlockedCompareExchange128
#if defined(_M_IX86)
/* On 32-bit x86 it defines more of them as inline functions. */
#define _InterlockedAnd64 wine_InterlockedAnd64
#define _InterlockedCompareExchangePointer wine_InterlockedCompareExchangePointer
#define _InterlockedExchangeAdd64 wine_InterlockedExchangeAdd64
#define _InterlockedExchangePointer wine_InterlockedExchangePointer
#define _InterlockedIncrement64 wine_InterlockedIncrement64
#define _InterlockedDecrement64 wine_InterlockedDecrement64
#define _InterlockedOr64 wine_InterlockedOr64
#define _InterlockedXor64 wine_InterlockedXor64
#endif

#include <corecrt.h>
#include <share.h> /* MSVC's stdio.h brings the _SH_ sharing modes */
#include <stdarg.h>
#include <stddef.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef MB_CUR_MAX
int __cdecl ___mb_cur_max_func(void);
#define MB_CUR_MAX ___mb_cur_max_func()
#endif

struct timespec {
  time_t tv_sec;
  long tv_nsec;
};

/* MSVC's conio.h has the wide console read. */
wint_t __cdecl _getwch(void);
int __cdecl getenv_s(size_t* required, char* buffer, size_t size, const char* name);
int __cdecl gmtime_s(struct tm* result, const time_t* time);
int __cdecl localtime_s(struct tm* result, const time_t* time);
int __cdecl vsnprintf_s(char* buffer, size_t size, size_t count, const char* format, va_list args);
int __cdecl _islower_l(int c, _locale_t locale);
int __cdecl _isupper_l(int c, _locale_t locale);
double __cdecl _strtod_l(const char* text, char** end, _locale_t locale);
float __cdecl _strtof_l(const char* text, char** end, _locale_t locale);

double __cdecl erfc(double x);
float __cdecl erfcf(float x);
double __cdecl nexttoward(double x, long double y);
float __cdecl nexttowardf(float x, long double y);

long double __cdecl acoshl(long double);
long double __cdecl acosl(long double);
long double __cdecl asinhl(long double);
long double __cdecl asinl(long double);
long double __cdecl atan2l(long double, long double);
long double __cdecl atanhl(long double);
long double __cdecl atanl(long double);
long double __cdecl cbrtl(long double);
long double __cdecl ceill(long double);
long double __cdecl coshl(long double);
long double __cdecl cosl(long double);
long double __cdecl erfcl(long double);
long double __cdecl erfl(long double);
long double __cdecl exp2l(long double);
long double __cdecl expl(long double);
long double __cdecl expm1l(long double);
long double __cdecl fabsl(long double);
long double __cdecl fdiml(long double, long double);
long double __cdecl floorl(long double);
long double __cdecl fmaxl(long double, long double);
long double __cdecl fminl(long double, long double);
long double __cdecl fmodl(long double, long double);
long double __cdecl frexpl(long double, int*);
long double __cdecl hypotl(long double, long double);
int __cdecl ilogbl(long double);
long double __cdecl ldexpl(long double, int);
long double __cdecl lgammal(long double);
long double __cdecl log10l(long double);
long double __cdecl log1pl(long double);
long double __cdecl log2l(long double);
long double __cdecl logbl(long double);
long double __cdecl logl(long double);
long double __cdecl modfl(long double, long double*);
long double __cdecl nearbyintl(long double);
long double __cdecl nextafterl(long double, long double);
long double __cdecl nexttowardl(long double, long double);
long double __cdecl powl(long double, long double);
long double __cdecl remainderl(long double, long double);
long double __cdecl remquol(long double, long double, int*);
long double __cdecl scalblnl(long double, long);
long double __cdecl scalbnl(long double, int);
long double __cdecl sinhl(long double);
long double __cdecl sinl(long double);
long double __cdecl sqrtl(long double);
long double __cdecl tanhl(long double);
long double __cdecl tanl(long double);
long double __cdecl tgammal(long double);

#ifdef __cplusplus
}
#endif

/* A raster operation of the Windows SDK's wingdi.h that Wine's lacks. */
#define CAPTUREBLT 0x40000000
