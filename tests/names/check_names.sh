#!/bin/bash
# check_names.sh ALLOWED LIBRARY...: every global symbol the static libraries
# define is one of ALLOWED (one name a line, # comments) or lies in namespace
# dialogkit; the C++ run-time's own template instantiations (std::,
# __gnu_cxx::), the compilers' and sanitizers' own symbols and the typeinfo
# of function types are let through. Prints each other name and fails.
set -u
Allowed=$1; shift
Names=$(grep -v '^#' "$Allowed" | grep -v '^$')
Bad=0
for Lib in "$@"; do
    # Defined, external symbols (not local t/d/b/r), as mangled.
    while IFS= read -r Sym; do
        case "$Sym" in
            DW.ref.__gxx_personality_v0) continue ;;
            DW.ref._ZTISt*) continue ;; # a catch clause's reference to a std:: exception type
            __odr_asan*|__asan*|__ubsan*|__sanitizer*|__sancov*) continue ;; # sanitizer builds
            __lsan_default_suppressions | __lsan_default_options) continue ;; # the leak checker's hooks (host/backends.cpp)
            __clang_call_terminate) continue ;; # clang's own helper for a throw out of noexcept
            # The typeinfo of a function type (F...E), not of a name: clang's
            # function sanitizer emits one for the type of every function it
            # checks. A class's typeinfo begins with its name (_ZTI9dialogkit...,
            # _ZTI5Stray), never with F, and is checked below.
            _ZTIF*E | _ZTSF*E) continue ;;
        esac
        # vtable, typeinfo, guard variable of a name, an entity local to a
        # function: the name, or the function, itself.
        Inner=$(sed -E 's/^_Z(TV|TI|TS|GV|Z)/_Z/' <<< "$Sym")
        # In namespace dialogkit or std (St, Sa, Sb, Ss, Si, So, Sd), or
        # __gnu_cxx: let through.
        if [[ "$Inner" =~ ^_ZN[KVRO]*(9dialogkit|9__gnu_cxx|S[tabsiod]) ]] ||
           [[ "$Inner" =~ ^_Z(9dialogkit|9__gnu_cxx|St) ]] ||
           [[ "$Inner" =~ ^_Z(nw|na|dl|da) ]]; then # the placement operator new of <new>
            continue
        fi
        Demangled=$(c++filt <<< "$Sym")
        Name=${Demangled%%(*}
        Name=${Name%%\[abi:*} # a function returning std::string carries the ABI tag
        if ! grep -qxF -- "$Name" <<< "$Names"; then
            echo "$(basename "$Lib"): global name not allowed: $Demangled"
            Bad=1
        fi
    done < <(nm --defined-only "$Lib" 2>/dev/null | awk '$2 ~ /^[A-Z]$/ { print $3 }' | sort -u)
done
[ "$Bad" = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$Bad"
