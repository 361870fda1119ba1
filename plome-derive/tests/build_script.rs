//! The build script as a program: compiled on its own and run with the environment cargo gives
//! it, for other platforms than this one, against fake tools that record how they are called
//! and a fake Visual Studio laid out as a real installation. Objects the fake compilers make
//! are copied from real compilers, to check what the script reads in them. Then the unity
//! units it compiles are compiled for real with warnings as errors.
#![cfg(unix)]

use std::fs;
use std::os::unix::fs::PermissionsExt;
use std::path::{Path, PathBuf};
use std::process::{Command, Output, Stdio};
use std::sync::OnceLock;

const MANIFEST_DIR: &str = env!("CARGO_MANIFEST_DIR");

/// A fake tool: records how it was called (past the fake bin folder, the path it was run by)
/// and its arguments as one tab-separated line, and the `INCLUDE` and `PATH` it was given when
/// there is an `INCLUDE`; answers `--version` as the compiler it plays, `vswhere.exe` and `reg`
/// with the text a case gives them; fails every compile as a clang++ without a C++ library's
/// headers when a case sets `FAKE_NO_CXX_LIBRARY`; rejects an
/// archiver's `--target=` option when a case sets `FAKE_NO_TARGET`, as archivers other than
/// GNU ar do; and creates each file it is asked to write, objects as copies of `FAKE_OBJECT`
/// when a case gives one. Only shell builtins, so that PATH can hold nothing but the fakes.
const FAKE_TOOL: &str = r#"#!/bin/sh
line="${0#"$FAKE_BIN"/}"
for arg; do line="$line	$arg"; done
printf '%s\n' "$line" >> "$FAKE_LOG"
if [ -n "$INCLUDE" ]; then printf 'env\tINCLUDE=%s\tPATH=%s\n' "$INCLUDE" "$PATH" >> "$FAKE_LOG"; fi
case "${0##*/}" in
  vswhere.exe) printf '%s\n' "$FAKE_VSWHERE"; exit 0 ;;
  reg) [ -n "$FAKE_REG" ] || exit 1; printf '%s\n' "$FAKE_REG"; exit 0 ;;
esac
if [ "$1" = --version ]; then printf '%s\n' "$FAKE_VERSION"; exit 0; fi
case "${0##*/}" in clang++) [ -z "$FAKE_NO_CXX_LIBRARY" ] || { echo "fatal error: 'new' file not found" >&2; exit 1; } ;; esac
case "$1" in --target=*) [ -z "$FAKE_NO_TARGET" ] || exit 1 ;; esac
if [ -n "$FAKE_FAIL" ]; then printf '%s\n' "$FAKE_FAIL" >&2; exit 1; fi
previous=
for arg; do
  made=
  case "$arg" in
    /Fo*) made="${arg#/Fo}" ;;
    /OUT:*) made="${arg#/OUT:}" ;;
  esac
  case "$previous" in
    -o|crs) made="$arg" ;;
  esac
  if [ -n "$made" ]; then
    : > "$made"
    case "$made" in *.o|*.obj) [ -z "$FAKE_OBJECT" ] || while read -r byte; do printf "\\$byte"; done < "$FAKE_OBJECT" > "$made" ;; esac
  fi
  previous="$arg"
done
"#;

/// The platform a case builds for, as cargo describes it to a build script.
struct Target {
    triple: &'static str,
    os: &'static str,
    env: &'static str,
    family: &'static str,
    arch: &'static str,
    pointer_width: &'static str,
}

const LINUX: Target = Target {
    triple: "x86_64-unknown-linux-gnu",
    os: "linux",
    env: "gnu",
    family: "unix",
    arch: "x86_64",
    pointer_width: "64",
};
const MACOS: Target = Target {
    triple: "aarch64-apple-darwin",
    os: "macos",
    env: "",
    family: "unix",
    arch: "aarch64",
    pointer_width: "64",
};
const MSVC: Target = Target {
    triple: "x86_64-pc-windows-msvc",
    os: "windows",
    env: "msvc",
    family: "windows",
    arch: "x86_64",
    pointer_width: "64",
};
const MSVC_X86: Target = Target {
    triple: "i686-pc-windows-msvc",
    os: "windows",
    env: "msvc",
    family: "windows",
    arch: "x86",
    pointer_width: "32",
};
const MSVC_ARM64: Target = Target {
    triple: "aarch64-pc-windows-msvc",
    os: "windows",
    env: "msvc",
    family: "windows",
    arch: "aarch64",
    pointer_width: "64",
};
const MINGW: Target = Target {
    triple: "x86_64-pc-windows-gnu",
    os: "windows",
    env: "gnu",
    family: "windows",
    arch: "x86_64",
    pointer_width: "64",
};
const FREEBSD: Target = Target {
    triple: "x86_64-unknown-freebsd",
    os: "freebsd",
    env: "",
    family: "unix",
    arch: "x86_64",
    pointer_width: "64",
};

struct Case {
    name: &'static str,
    target: Target,
    /// The fake programs on PATH.
    tools: &'static [&'static str],
    /// What the fake compilers answer to `--version`.
    version: &'static str,
    vars: &'static [(&'static str, &'static str)],
    /// Each call of a tool other than the `--version` probes: program, then arguments;
    /// `$OUT` is the output directory, `$CRATE` the crate's.
    calls: &'static [&'static str],
}

const GCC: &str = "g++ (Debian 12.2.0-14) 12.2.0";
const CLANG: &str = "clang version 14.0.6";
const APPLE_CLANG: &str = "Apple clang version 15.0.0 (clang-1500.0.40.1)";
const LINK: [&str; 2] = [
    "cargo:rustc-link-search=native=$OUT",
    "cargo:rustc-link-lib=static=plome_core",
];

const CASES: &[Case] = &[
    Case {
        name: "Linux without clang++: the default c++ is GCC",
        target: LINUX,
        tools: &["c++", "g++", "ar"],
        version: GCC,
        vars: &[],
        calls: &[
            "c++ -O0 -std=c++17 -fno-exceptions -fno-rtti -fPIC -fno-asynchronous-unwind-tables $INCLUDES -c $CRATE/build/plome_core.cc -o $OUT/plome_core.o",
            "ar crs $OUT/libplome_core.a $OUT/plome_core.o",
        ],
    },
    Case {
        name: "Linux: clang++ first, when it compiles the core",
        target: LINUX,
        tools: &["clang++", "c++", "ar"],
        version: GCC,
        vars: &[("CXXFLAGS", "-stdlib=libc++")],
        calls: &[
            "clang++ -O0 -std=c++17 -fno-exceptions -fno-rtti -fPIC -fno-asynchronous-unwind-tables -stdlib=libc++ $INCLUDES -c $CRATE/build/plome_core.cc -o $OUT/plome_core.o",
            "ar crs $OUT/libplome_core.a $OUT/plome_core.o",
        ],
    },
    Case {
        name: "Linux: a clang++ that cannot compile the core gives way to g++ where there is no c++, without a word",
        target: LINUX,
        tools: &["clang++", "g++", "ar"],
        version: GCC,
        vars: &[("FAKE_NO_CXX_LIBRARY", "1")],
        calls: &[
            "clang++ -O0 -std=c++17 -fno-exceptions -fno-rtti -fPIC -fno-asynchronous-unwind-tables $INCLUDES -c $CRATE/build/plome_core.cc -o $OUT/plome_core.o",
            "g++ -O0 -std=c++17 -fno-exceptions -fno-rtti -fPIC -fno-asynchronous-unwind-tables $INCLUDES -c $CRATE/build/plome_core.cc -o $OUT/plome_core.o",
            "ar crs $OUT/libplome_core.a $OUT/plome_core.o",
        ],
    },
    Case {
        name: "Linux: a launcher and flags from the variables",
        target: LINUX,
        tools: &["clang++", "ccache", "llvm-ar"],
        version: CLANG,
        vars: &[("CXX", "ccache clang++"), ("CXXFLAGS", "-g  -march=native"), ("AR", "llvm-ar")],
        calls: &[
            "ccache clang++ -O0 -std=c++17 -fno-exceptions -fno-rtti -fPIC -fno-asynchronous-unwind-tables -g -march=native $INCLUDES -c $CRATE/build/plome_core.cc -o $OUT/plome_core.o",
            "llvm-ar crs $OUT/libplome_core.a $OUT/plome_core.o",
        ],
    },
    Case {
        name: "macOS: Apple's clang++",
        target: MACOS,
        tools: &["clang++", "c++", "ar"],
        version: APPLE_CLANG,
        vars: &[],
        calls: &[
            "clang++ -O0 -std=c++17 -fno-exceptions -fno-rtti -fPIC -fno-asynchronous-unwind-tables $INCLUDES -c $CRATE/build/plome_core.cc -o $OUT/plome_core.o",
            "ar crs $OUT/libplome_core.a $OUT/plome_core.o",
        ],
    },
    Case {
        name: "Windows MSVC in a developer prompt: its cl.exe and lib.exe, the dynamic C runtime",
        target: MSVC,
        tools: &["cl.exe", "lib.exe", "c++", "ar"],
        version: GCC,
        vars: &[("VCINSTALLDIR", r"C:\VS\VC\"), ("VSCMD_ARG_TGT_ARCH", "x64")],
        calls: &[
            "cl.exe",
            "cl.exe /Od /nologo /std:c++17 /W3 /GR- /D_HAS_EXCEPTIONS=0 /MD $INCLUDES /c $CRATE/build/plome_core.cc /Fo$OUT/plome_core.obj",
            "lib.exe",
            "lib.exe /nologo /OUT:$OUT/plome_core.lib $OUT/plome_core.obj",
        ],
    },
    Case {
        name: "Windows MSVC with the static C runtime, no Visual Studio: clang-cl and llvm-lib",
        target: MSVC,
        tools: &["clang-cl", "llvm-lib"],
        version: CLANG,
        vars: &[("CARGO_CFG_TARGET_FEATURE", "crt-static,sse2")],
        calls: &[
            "clang-cl",
            "clang-cl /Od /nologo /std:c++17 /W3 /GR- /D_HAS_EXCEPTIONS=0 /MT $INCLUDES /c $CRATE/build/plome_core.cc /Fo$OUT/plome_core.obj",
            "llvm-lib /nologo /OUT:$OUT/plome_core.lib $OUT/plome_core.obj",
        ],
    },
    Case {
        name: "Windows GNU: MinGW's g++ before a clang++, no -fPIC",
        target: MINGW,
        tools: &["clang++", "g++", "ar"],
        version: GCC,
        vars: &[],
        calls: &[
            "g++ -O0 -std=c++17 -fno-exceptions -fno-rtti $INCLUDES -c $CRATE/build/plome_core.cc -o $OUT/plome_core.o",
            "ar crs $OUT/libplome_core.a $OUT/plome_core.o",
        ],
    },
    Case {
        name: "FreeBSD: the base system's clang as c++, two jobs and two units",
        target: FREEBSD,
        tools: &["c++", "ar"],
        version: CLANG,
        vars: &[("NUM_JOBS", "2")],
        calls: &[
            "c++ -O0 -std=c++17 -fno-exceptions -fno-rtti -fPIC -fno-asynchronous-unwind-tables $INCLUDES -c $CRATE/build/plome_core_0.cc -o $OUT/plome_core_0.o",
            "c++ -O0 -std=c++17 -fno-exceptions -fno-rtti -fPIC -fno-asynchronous-unwind-tables $INCLUDES -c $CRATE/build/plome_core_1.cc -o $OUT/plome_core_1.o",
            "ar crs $OUT/libplome_core.a $OUT/plome_core_0.o $OUT/plome_core_1.o",
        ],
    },
    Case {
        name: "cross build: CXX and CXXFLAGS are the target's, HOST_ ones the host's",
        target: LINUX,
        tools: &["aarch64-linux-gnu-g++", "g++", "ar"],
        version: GCC,
        vars: &[
            ("CXX", "aarch64-linux-gnu-g++"),
            ("CXXFLAGS", "-mcpu=cortex-a72"),
            ("HOST_CXX", "g++"),
            ("HOST_CXXFLAGS", "-g"),
        ],
        calls: &[
            "g++ -O0 -std=c++17 -fno-exceptions -fno-rtti -fPIC -fno-asynchronous-unwind-tables -g $INCLUDES -c $CRATE/build/plome_core.cc -o $OUT/plome_core.o",
            "ar crs $OUT/libplome_core.a $OUT/plome_core.o",
        ],
    },
    Case {
        name: "cross build: CXX_<host> wins over HOST_CXX and CXX, AR_<host with _> over AR",
        target: LINUX,
        tools: &["aarch64-linux-gnu-g++", "clang++", "g++", "ar", "llvm-ar"],
        version: CLANG,
        vars: &[
            ("CXX", "aarch64-linux-gnu-g++"),
            ("HOST_CXX", "g++"),
            ("CXX_x86_64-unknown-linux-gnu", "clang++"),
            ("AR", "aarch64-linux-gnu-ar"),
            ("AR_x86_64_unknown_linux_gnu", "llvm-ar"),
        ],
        calls: &[
            "clang++ -O0 -std=c++17 -fno-exceptions -fno-rtti -fPIC -fno-asynchronous-unwind-tables $INCLUDES -c $CRATE/build/plome_core.cc -o $OUT/plome_core.o",
            "llvm-ar crs $OUT/libplome_core.a $OUT/plome_core.o",
        ],
    },
];

/// The variables every run looks at, in order, each under its four names.
const RERUN_VARS: [&str; 3] = ["CXXFLAGS", "CXX", "AR"];

/// What an MSVC build with no compiler variable looks at besides those, as far as it gets: the
/// developer prompt, vswhere's folder, the machine.
const MSVC_RERUN_VARS: [&str; 6] = [
    "VCINSTALLDIR",
    "VSCMD_ARG_TGT_ARCH",
    "ProgramFiles(x86)",
    "ProgramFiles",
    "PROCESSOR_ARCHITEW6432",
    "PROCESSOR_ARCHITECTURE",
];

struct Failure {
    name: &'static str,
    target: Target,
    tools: &'static [&'static str],
    files: &'static [&'static str],
    vars: &'static [(&'static str, &'static str)],
    fake_fail: &'static str,
    message: &'static str,
}

const WITHOUT_THE_DERIVE: &str = "; without one, `plome` builds without the derive \
    (`default-features = false`, `features = [\"std\"]` to keep std), and a type is then made \
    `Plomeable` by hand, or the owner holds std types only";

const FAILURES: &[Failure] = &[
    Failure {
        name: "no compiler on Linux",
        target: LINUX,
        tools: &["ar"],
        files: &[],
        vars: &[],
        fake_fail: "",
        message: "error: plome-derive needs a C++17 compiler and `clang++`, `c++`, `g++` was not found: \
                  set CXX to one, or install clang++ or g++ (Debian and Ubuntu: `apt-get install clang`, \
                  Fedora: `dnf install clang`)",
    },
    Failure {
        name: "the compiler HOST_CXX names is missing on macOS",
        target: MACOS,
        tools: &["c++", "ar"],
        files: &[],
        vars: &[("HOST_CXX", "clang++-18")],
        fake_fail: "",
        message: "error: plome-derive needs a C++17 compiler and `clang++-18` was not found: set HOST_CXX \
                  to one, or install the Xcode command line tools (`xcode-select --install`)",
    },
    Failure {
        name: "no compiler on Windows MSVC: no developer prompt, no Visual Studio, no clang-cl",
        target: MSVC,
        tools: &["lib.exe", "cl.exe"],
        files: &[],
        vars: &[],
        fake_fail: "",
        message: "error: plome-derive needs a C++17 compiler and `cl.exe`, `clang-cl` was not found: set CXX \
                  to one, or install the Visual Studio Build Tools with the C++ workload",
    },
    Failure {
        name: "Windows MSVC: the Build Tools without a Windows SDK are no compiler",
        target: MSVC,
        tools: &["reg"],
        files: &[
            "PF86/Microsoft Visual Studio/Installer/vswhere.exe",
            "VS/2022/BuildTools/VC/Auxiliary/Build/Microsoft.VCToolsVersion.default.txt=14.38.33130",
            "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/Hostx64/x64/cl.exe",
            "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/Hostx64/x64/lib.exe",
            "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/include/new=",
        ],
        vars: &[
            ("ProgramFiles(x86)", "$DIR/PF86"),
            ("FAKE_VSWHERE", "instanceId: 1\ninstallationPath: $DIR/VS/2022/BuildTools\ninstallationVersion: 17.8.34330.188"),
        ],
        fake_fail: "",
        message: "error: plome-derive needs a C++17 compiler and `cl.exe`, `clang-cl` was not found: set CXX \
                  to one, or install the Visual Studio Build Tools with the C++ workload",
    },
    Failure {
        name: "a compiler older than C++17",
        target: FREEBSD,
        tools: &["c++", "ar"],
        files: &[],
        vars: &[],
        fake_fail: "c++: error: unrecognized command-line option '-std=c++17'",
        message: "error: plome-derive needs a C++17 compiler and `c++` is not one: set CXX to one, or install \
                  a C++ compiler (`pkg install llvm`)",
    },
    Failure {
        name: "no compiler on MinGW",
        target: MINGW,
        tools: &["ar"],
        files: &[],
        vars: &[],
        fake_fail: "",
        message: "error: plome-derive needs a C++17 compiler and `c++`, `g++`, `clang++` was not found: set CXX \
                  to one, or install MinGW-w64's g++ (MSYS2: `pacman -S mingw-w64-x86_64-gcc`)",
    },
    Failure {
        name: "no archiver on MinGW",
        target: MINGW,
        tools: &["c++"],
        files: &[],
        vars: &[],
        fake_fail: "",
        message: "error: plome-derive needs an archiver and `ar` was not found: set AR to one, or install \
                  MinGW-w64's binutils (MSYS2: `pacman -S mingw-w64-x86_64-binutils`)",
    },
];

/// The Windows SDK as the registry names it: the newest version folder with the C runtime's
/// headers wins, one without them (only `um`) does not count.
const SDK: &[&str] = &[
    "Kits/10/Include/10.0.19041.0/ucrt/string.h=",
    "Kits/10/Include/10.0.22621.0/ucrt/string.h=",
    "Kits/10/Include/10.0.26100.0/um/windows.h=",
    "Kits/10/Include/wdf/kmdf.h=",
];
const REG: &str =
    "\r\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows Kits\\Installed Roots\r\n    \
                   KitsRoot10    REG_SZ    $DIR/Kits/10\\\r\n\r\n";

/// Visual Studio 2022's Build Tools, the tools in the spelling of some releases (`HostX64`),
/// with an older toolset beside the default one.
const BUILD_TOOLS_2022: &[&str] = &[
    "VS/2022/BuildTools/VC/Auxiliary/Build/Microsoft.VCToolsVersion.default.txt=14.38.33130\r\n",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/HostX64/x64/cl.exe",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/HostX64/x64/lib.exe",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/HostX64/x86/cl.exe",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/include/new=",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.29.30133/bin/HostX64/x64/cl.exe",
];
const LISTED_BUILD_TOOLS_2022: &str = "instanceId: 5f9c1a2b\r\n\
    installDate: 11/2/2023 10:00:00 AM\r\n\
    installationName: VisualStudio/17.8.3+34330.188\r\n\
    installationPath: $DIR/VS/2022/BuildTools\r\n\
    installationVersion: 17.8.34330.188\r\n\
    productId: Microsoft.VisualStudio.Product.BuildTools\r\n\
    isComplete: 1\r\n\
    displayName: Visual Studio Build Tools 2022\r\n";
const COMMUNITY_2019: &[&str] = &[
    "VS/2019/Community/VC/Auxiliary/Build/Microsoft.VCToolsVersion.default.txt=14.29.30133\r\n",
    "VS/2019/Community/VC/Tools/MSVC/14.29.30133/bin/Hostx64/x64/cl.exe",
    "VS/2019/Community/VC/Tools/MSVC/14.29.30133/bin/Hostx64/x64/lib.exe",
    "VS/2019/Community/VC/Tools/MSVC/14.29.30133/include/new=",
];
/// A preview whose C++ tools are half installed: no default toolset named.
const PREVIEW_2022: &[&str] = &["VS/2022/Preview/VC/Tools/MSVC/14.39.33321/bin/Hostx64/x64/cl.exe"];
const LISTED_SEVERAL: &str = "instanceId: 0a1b2c3d\r\n\
    installationPath: $DIR/VS/2022/Preview\r\n\
    installationVersion: 17.9.34321.82\r\n\
    instanceId: 7e8f9a0b\r\n\
    installationPath: $DIR/VS/2019/Community\r\n\
    installationVersion: 16.11.34601.136\r\n\
    productId: Microsoft.VisualStudio.Product.Community\r\n";

/// One installation's default toolset of each architecture, under the given host folders (its
/// version file written with a byte-order mark, as an editor may leave it).
const X86_MACHINE: &[&str] = &[
    "VS/2022/BuildTools/VC/Auxiliary/Build/Microsoft.VCToolsVersion.default.txt=\u{feff}14.38.33130\r\n",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/Hostx86/x86/cl.exe",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/Hostx86/x86/lib.exe",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/include/new=",
];
const X86_AND_X64_HOSTED: &[&str] = &[
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/Hostx64/x86/cl.exe",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/Hostx64/x86/lib.exe",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/Hostx64/x64/cl.exe",
];
const ARM64_HOSTED: &[&str] = &[
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/HostARM64/ARM64/cl.exe",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/HostARM64/ARM64/lib.exe",
];
const X64_HOSTED_FOR_ARM64: &[&str] = &[
    "VS/2022/BuildTools/VC/Auxiliary/Build/Microsoft.VCToolsVersion.default.txt=14.38.33130",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/Hostx64/arm64/cl.exe",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/Hostx64/arm64/lib.exe",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/bin/Hostx64/x64/cl.exe",
    "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130/include/new=",
];

/// A Visual Studio found without a developer prompt.
struct Discovery {
    name: &'static str,
    target: Target,
    /// The machine, as Windows tells a process (`PROCESSOR_ARCHITECTURE` and, for a 32-bit
    /// process on a 64-bit machine, `PROCESSOR_ARCHITEW6432`), and more variables.
    vars: &'static [(&'static str, &'static str)],
    /// The fake programs on PATH, beside `reg`.
    tools: &'static [&'static str],
    files: &'static [&'static [&'static str]],
    listed: &'static str,
    component: &'static str,
    /// The toolset chosen, its bin folder, and the folders on PATH before the inherited one.
    toolset: &'static str,
    bin: &'static str,
    path: &'static [&'static str],
}

const X86_X64: &str = "Microsoft.VisualStudio.Component.VC.Tools.x86.x64";
const ARM64_TOOLS: &str = "Microsoft.VisualStudio.Component.VC.Tools.ARM64";
const TOOLSET_2022: &str = "VS/2022/BuildTools/VC/Tools/MSVC/14.38.33130";

const DISCOVERIES: &[Discovery] = &[
    Discovery {
        name: "x64 machine, the Build Tools only, beside an older toolset",
        target: MSVC,
        vars: &[("PROCESSOR_ARCHITECTURE", "AMD64")],
        tools: &[],
        files: &[BUILD_TOOLS_2022, SDK],
        listed: LISTED_BUILD_TOOLS_2022,
        component: X86_X64,
        toolset: TOOLSET_2022,
        bin: "bin/HostX64/x64",
        path: &[],
    },
    Discovery {
        name: "several installations: the newest with complete C++ tools wins, whatever vswhere's order",
        target: MSVC,
        vars: &[("PROCESSOR_ARCHITECTURE", "AMD64")],
        tools: &[],
        files: &[PREVIEW_2022, COMMUNITY_2019, BUILD_TOOLS_2022, SDK],
        listed: "$LISTED_SEVERAL$LISTED_BUILD_TOOLS_2022",
        component: X86_X64,
        toolset: TOOLSET_2022,
        bin: "bin/HostX64/x64",
        path: &[],
    },
    Discovery {
        name: "a developer prompt for x86 code is passed over when building for x64",
        target: MSVC,
        vars: &[
            ("PROCESSOR_ARCHITECTURE", "AMD64"),
            ("VCINSTALLDIR", r"C:\VS\VC\"),
            ("VSCMD_ARG_TGT_ARCH", "x86"),
        ],
        tools: &["cl.exe"],
        files: &[BUILD_TOOLS_2022, SDK],
        listed: LISTED_BUILD_TOOLS_2022,
        component: X86_X64,
        toolset: TOOLSET_2022,
        bin: "bin/HostX64/x64",
        path: &[],
    },
    Discovery {
        name: "x86 machine: the x86-hosted tools",
        target: MSVC_X86,
        vars: &[("PROCESSOR_ARCHITECTURE", "x86")],
        tools: &[],
        files: &[X86_MACHINE, SDK],
        listed: LISTED_BUILD_TOOLS_2022,
        component: X86_X64,
        toolset: TOOLSET_2022,
        bin: "bin/Hostx86/x86",
        path: &[],
    },
    Discovery {
        name: "32-bit rustc on an x64 machine: the x64-hosted tools for x86, their own folder on PATH",
        target: MSVC_X86,
        vars: &[("PROCESSOR_ARCHITECTURE", "x86"), ("PROCESSOR_ARCHITEW6432", "AMD64")],
        tools: &[],
        files: &[X86_MACHINE, X86_AND_X64_HOSTED, SDK],
        listed: LISTED_BUILD_TOOLS_2022,
        component: X86_X64,
        toolset: TOOLSET_2022,
        bin: "bin/Hostx64/x86",
        path: &["bin/Hostx64/x64"],
    },
    Discovery {
        name: "arm64 machine: the arm64-hosted tools",
        target: MSVC_ARM64,
        vars: &[("PROCESSOR_ARCHITECTURE", "ARM64")],
        tools: &[],
        files: &[X64_HOSTED_FOR_ARM64, ARM64_HOSTED, SDK],
        listed: LISTED_BUILD_TOOLS_2022,
        component: ARM64_TOOLS,
        toolset: TOOLSET_2022,
        bin: "bin/HostARM64/ARM64",
        path: &[],
    },
    Discovery {
        name: "arm64 machine without arm64-hosted tools: the x64-hosted ones, their own folder on PATH",
        target: MSVC_ARM64,
        vars: &[("PROCESSOR_ARCHITECTURE", "ARM64")],
        tools: &[],
        files: &[X64_HOSTED_FOR_ARM64, SDK],
        listed: LISTED_BUILD_TOOLS_2022,
        component: ARM64_TOOLS,
        toolset: TOOLSET_2022,
        bin: "bin/Hostx64/arm64",
        path: &["bin/Hostx64/x64"],
    },
];

const VSWHERE: &str = "PF86/Microsoft Visual Studio/Installer/vswhere.exe";

#[test]
fn build_script_finds_visual_studio_without_a_developer_prompt() {
    for case in DISCOVERIES {
        let mut files: Vec<&str> = case.files.concat();
        files.push(VSWHERE);
        let listed = case
            .listed
            .replace("$LISTED_SEVERAL", LISTED_SEVERAL)
            .replace("$LISTED_BUILD_TOOLS_2022", LISTED_BUILD_TOOLS_2022);
        let mut vars = vec![
            ("ProgramFiles(x86)", "$DIR/PF86"),
            ("FAKE_VSWHERE", listed.as_str()),
            ("FAKE_REG", REG),
        ];
        vars.extend_from_slice(case.vars);
        let mut tools = vec!["reg"];
        tools.extend_from_slice(case.tools);
        let run = run(case.name, &case.target, &tools, &files, &vars);

        let bin = format!("$DIR/{}/{}", case.toolset, case.bin);
        let mut path = vec![bin.clone()];
        path.extend(
            case.path
                .iter()
                .map(|p| format!("$DIR/{}/{p}", case.toolset)),
        );
        path.push("$DIR/bin".to_string());
        let env = format!(
            "env INCLUDE=$DIR/{}/include;$DIR/Kits/10/Include/10.0.22621.0/ucrt PATH={}",
            case.toolset,
            path.join(";")
        );
        let calls = [
            format!(
                "$DIR/{VSWHERE} -products * -requires {} -format text -nologo",
                case.component
            ),
            r"reg query HKLM\SOFTWARE\Microsoft\Windows Kits\Installed Roots /v KitsRoot10 /reg:32"
                .to_string(),
            format!(
                "{bin}/cl.exe /Od /nologo /std:c++17 /W3 /GR- /D_HAS_EXCEPTIONS=0 /MD $INCLUDES \
                 /c $CRATE/build/plome_core.cc /Fo$OUT/plome_core.obj"
            ),
            env.clone(),
            format!("{bin}/lib.exe /nologo /OUT:$OUT/plome_core.lib $OUT/plome_core.obj"),
            env,
        ];
        let calls: Vec<&str> = calls.iter().map(String::as_str).collect();
        let searched = run.assert_built(case.name, &case.target, &calls);

        let installation = case.toolset.split("/VC/").next().unwrap();
        let machine = if case.vars.iter().any(|v| v.0 == "PROCESSOR_ARCHITEW6432") {
            "PROCESSOR_ARCHITEW6432"
        } else {
            "PROCESSOR_ARCHITECTURE"
        };
        for line in [
            format!("cargo:rerun-if-changed=$DIR/{VSWHERE}"),
            format!(
                "cargo:rerun-if-changed=$DIR/{installation}/VC/Auxiliary/Build/Microsoft.VCToolsVersion.default.txt"
            ),
            "cargo:rerun-if-env-changed=VCINSTALLDIR".to_string(),
            "cargo:rerun-if-env-changed=ProgramFiles(x86)".to_string(),
            format!("cargo:rerun-if-env-changed={machine}"),
        ] {
            assert!(searched.contains(&line), "{}: no `{line}` in {searched:#?}", case.name);
        }
    }
}

fn scratch(name: &str) -> PathBuf {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR"))
        .join("build_script")
        .join(name.replace(|c: char| !c.is_ascii_alphanumeric(), "_"));
    let _ = fs::remove_dir_all(&dir);
    fs::create_dir_all(&dir).unwrap();
    dir
}

/// The build script compiled once, as cargo compiles it, but with the Visual Studio search that
/// only Windows compiles otherwise (`--cfg test`).
fn build_script() -> &'static Path {
    static SCRIPT: OnceLock<PathBuf> = OnceLock::new();
    SCRIPT.get_or_init(|| {
        let dir = scratch("script");
        let script = dir.join("build-script");
        let rustc = std::env::var("RUSTC").unwrap_or_else(|_| "rustc".into());
        let status = Command::new(rustc)
            .args([
                "--edition=2021",
                "--crate-name=build_script_build",
                "--cfg=test",
                "-o",
            ])
            .arg(&script)
            .arg(Path::new(MANIFEST_DIR).join("build.rs"))
            .status()
            .unwrap();
        assert!(status.success(), "the build script does not compile");
        script
    })
}

fn write_tool(path: &Path) {
    fs::create_dir_all(path.parent().unwrap()).unwrap();
    fs::write(path, FAKE_TOOL).unwrap();
    fs::set_permissions(path, fs::Permissions::from_mode(0o755)).unwrap();
}

struct Run {
    output: Output,
    dir: PathBuf,
    log: String,
}

/// Runs the build script for `target` with only the fake `tools` on PATH, in a folder of its
/// own (`$DIR`) where `files` may lay out more: each `path=text`, or a fake tool for a path
/// ending in `.exe`. `$DIR` in a variable's value is that folder.
fn run(name: &str, target: &Target, tools: &[&str], files: &[&str], vars: &[(&str, &str)]) -> Run {
    let dir = scratch(name);
    let bin = dir.join("bin");
    let out_dir = dir.join("out");
    fs::create_dir_all(&bin).unwrap();
    fs::create_dir_all(&out_dir).unwrap();
    for tool in tools {
        write_tool(&bin.join(tool));
    }
    for file in files {
        let (path, text) = file.split_once('=').unwrap_or((file, ""));
        let path = dir.join(path);
        if path.extension().is_some_and(|ext| ext == "exe") {
            write_tool(&path);
        } else {
            fs::create_dir_all(path.parent().unwrap()).unwrap();
            fs::write(&path, text).unwrap();
        }
    }
    let log = dir.join("calls");
    let mut command = Command::new(build_script());
    command
        .env_clear()
        .env("PATH", &bin)
        .env("FAKE_BIN", &bin)
        .env("FAKE_LOG", &log)
        .env("FAKE_VERSION", GCC)
        .env("CARGO_MANIFEST_DIR", MANIFEST_DIR)
        .env("OUT_DIR", &out_dir)
        .env("TARGET", target.triple)
        .env("HOST", target.triple)
        .env("NUM_JOBS", "1")
        .env("CARGO_CFG_TARGET_OS", target.os)
        .env("CARGO_CFG_TARGET_ENV", target.env)
        .env("CARGO_CFG_TARGET_FAMILY", target.family)
        .env("CARGO_CFG_TARGET_ARCH", target.arch)
        .env("CARGO_CFG_TARGET_POINTER_WIDTH", target.pointer_width)
        .env("CARGO_CFG_TARGET_ENDIAN", "little")
        .current_dir(MANIFEST_DIR);
    let dir_text = dir.to_str().unwrap();
    for (name, value) in vars {
        command.env(name, value.replace("$DIR", dir_text));
    }
    let output = command.output().unwrap();
    let log = fs::read_to_string(&log).unwrap_or_default();
    Run { output, dir, log }
}

impl Run {
    /// The run's text with its directories named, and the core's layer folders on a compile
    /// line (the same six every time) as `$INCLUDES`.
    fn text(&self, text: &str) -> String {
        let mut text = text
            .replace(self.dir.join("out").to_str().unwrap(), "$OUT")
            .replace(self.dir.to_str().unwrap(), "$DIR")
            .replace(MANIFEST_DIR, "$CRATE");
        for flag in ["-I", "/I"] {
            let includes: Vec<String> =
                ["base", "syntax", "parse", "analysis", "output", "boundary"]
                    .iter()
                    .map(|layer| format!("{flag}$CRATE/core/{layer}"))
                    .collect();
            text = text.replace(&includes.join(" "), "$INCLUDES");
        }
        text
    }

    /// The recorded calls, without the `--version` probes, as "program arg arg".
    fn calls(&self) -> Vec<String> {
        let mut calls: Vec<String> = self
            .log
            .lines()
            .filter(|line| !line.ends_with("\t--version"))
            .map(|line| self.text(&line.replace('\t', " ")))
            .collect();
        // Two compile jobs run side by side and record in either order.
        calls.sort();
        calls
    }

    fn stdout(&self) -> String {
        self.text(&String::from_utf8_lossy(&self.output.stdout))
    }

    fn stderr(&self) -> String {
        self.text(&String::from_utf8_lossy(&self.output.stderr))
    }

    /// Checks that the script succeeded with exactly `calls`, and its `cargo:` lines: the
    /// rerun lines of the compiler's variables, then the link lines. Returns the rest: the
    /// variables and files the search for a Visual Studio looked at.
    fn assert_built(&self, name: &str, target: &Target, calls: &[&str]) -> Vec<String> {
        let stderr = self.stderr();
        assert!(
            self.output.status.success(),
            "{name}: the build script failed:\n{stderr}"
        );
        let mut expected: Vec<String> = calls.iter().map(|c| c.to_string()).collect();
        expected.sort();
        assert_eq!(self.calls(), expected, "{name}: the tools' calls");

        let stdout = self.stdout();
        let (searched, lines): (Vec<&str>, Vec<&str>) = stdout.lines().partition(|line| {
            line.starts_with("cargo:rerun-if-changed=$DIR")
                || MSVC_RERUN_VARS
                    .iter()
                    .any(|var| line.strip_prefix("cargo:rerun-if-env-changed=") == Some(var))
        });
        let mut expected = vec![
            "cargo:rerun-if-changed=build.rs".to_string(),
            "cargo:rerun-if-changed=build".to_string(),
            "cargo:rerun-if-changed=core".to_string(),
        ];
        let underscored = target.triple.replace('-', "_");
        for var in RERUN_VARS {
            for name in [
                format!("{var}_{}", target.triple),
                format!("{var}_{underscored}"),
                format!("HOST_{var}"),
                var.to_string(),
            ] {
                expected.push(format!("cargo:rerun-if-env-changed={name}"));
            }
        }
        expected.extend(LINK.map(str::to_string));
        assert_eq!(lines, expected, "{name}: the cargo lines");
        searched.iter().map(|line| line.to_string()).collect()
    }
}

#[test]
fn build_script_chooses_tools_and_flags_per_platform() {
    for case in CASES {
        let mut vars = vec![("FAKE_VERSION", case.version)];
        vars.extend_from_slice(case.vars);
        let run = run(case.name, &case.target, case.tools, &[], &vars);
        run.assert_built(case.name, &case.target, case.calls);
    }
}

#[test]
fn build_script_failures_say_what_to_set_and_install() {
    for case in FAILURES {
        let mut vars = vec![("FAKE_FAIL", case.fake_fail)];
        vars.extend_from_slice(case.vars);
        let run = run(case.name, &case.target, case.tools, case.files, &vars);
        let stderr = run.stderr();
        assert!(
            !run.output.status.success(),
            "{}: the build script succeeded",
            case.name
        );
        let last = stderr.lines().last().unwrap_or_default();
        let mut message = case.message.to_string();
        if message.contains("compiler and") && message.contains("was not found") {
            message.push_str(WITHOUT_THE_DERIVE);
        }
        let message: String = message.split_whitespace().collect::<Vec<_>>().join(" ");
        assert_eq!(
            last, message,
            "{}: the message; the whole error output:\n{stderr}",
            case.name
        );
    }
}
/// A compiler whose objects are a real compiler's for some target.
struct Made {
    name: &'static str,
    target: Target,
    tools: &'static [&'static str],
    vars: &'static [(&'static str, &'static str)],
    /// The real compiler and its target flags, run on an empty file.
    made_by: &'static [&'static str],
    /// The script's last line, or `None` when it builds.
    error: Option<&'static str>,
}

const FOR_THIS_LINUX: &str =
    "plome-derive runs inside rustc on this x86_64-unknown-linux-gnu machine, but";
const SET_HOST_CXX: &str =
    "set HOST_CXX or CXX_x86_64-unknown-linux-gnu to a compiler for this machine";

const MADE: &[Made] = &[
    Made {
        name: "the GCC family: a cross g++ in CXX",
        target: LINUX,
        tools: &["aarch64-linux-gnu-g++", "ar"],
        vars: &[("CXX", "aarch64-linux-gnu-g++")],
        made_by: &["clang++", "--target=aarch64-linux-gnu"],
        error: Some("$FOR_THIS_LINUX `aarch64-linux-gnu-g++` (from CXX) makes code for 64-bit aarch64 (ELF): $SET_HOST_CXX"),
    },
    Made {
        name: "the GCC family: MinGW's g++ in CXX makes COFF objects of the same architecture",
        target: LINUX,
        tools: &["x86_64-w64-mingw32-g++", "ar"],
        vars: &[("CXX", "x86_64-w64-mingw32-g++")],
        made_by: &["x86_64-w64-mingw32-g++"],
        error: Some("$FOR_THIS_LINUX `x86_64-w64-mingw32-g++` (from CXX) makes code for x86_64 (COFF): $SET_HOST_CXX"),
    },
    Made {
        name: "the Clang family, with ccache in front: clang++ for macOS in HOST_CXX",
        target: LINUX,
        tools: &["ccache", "clang++", "ar"],
        vars: &[("HOST_CXX", "ccache clang++ --target=aarch64-apple-darwin"), ("FAKE_VERSION", "clang version 14.0.6")],
        made_by: &["clang++", "--target=aarch64-apple-darwin"],
        error: Some(
            "$FOR_THIS_LINUX `ccache clang++ --target=aarch64-apple-darwin` (from HOST_CXX) makes code for aarch64 (Mach-O): $SET_HOST_CXX",
        ),
    },
    Made {
        name: "-m32 in CXXFLAGS with the default clang++",
        target: LINUX,
        tools: &["clang++", "ar"],
        vars: &[("CXXFLAGS", "-m32")],
        made_by: &["clang++", "-m32"],
        error: Some(
            "$FOR_THIS_LINUX `clang++` with `-m32` (from CXXFLAGS) makes code for 32-bit x86 (ELF): set HOST_CXXFLAGS \
             or CXXFLAGS_x86_64-unknown-linux-gnu to flags for it",
        ),
    },
    Made {
        name: "-mx32 in HOST_CXXFLAGS: x86_64 code with 32-bit pointers",
        target: LINUX,
        tools: &["clang++", "ar"],
        vars: &[("HOST_CXXFLAGS", "-mx32")],
        made_by: &["clang++", "-mx32"],
        error: Some(
            "$FOR_THIS_LINUX `clang++` with `-mx32` (from HOST_CXXFLAGS) makes code for 32-bit x86_64 (ELF): set \
             HOST_CXXFLAGS or CXXFLAGS_x86_64-unknown-linux-gnu to flags for it",
        ),
    },
    Made {
        name: "-m32 in CXXFLAGS with g++ in CXX: both variables are named",
        target: LINUX,
        tools: &["g++", "ar"],
        vars: &[("CXX", "g++"), ("CXXFLAGS", "-O0 -m32")],
        made_by: &["g++", "-m32"],
        error: Some(
            "$FOR_THIS_LINUX `g++` (from CXX) with `-O0 -m32` (from CXXFLAGS) makes code for 32-bit x86 (ELF): \
             $SET_HOST_CXX, and HOST_CXXFLAGS or CXXFLAGS_x86_64-unknown-linux-gnu to flags for it",
        ),
    },
    Made {
        name: "the MSVC family: an arm64 cl.exe in CXX on x64",
        target: MSVC,
        tools: &["cl.exe", "lib.exe"],
        vars: &[("CXX", "cl.exe")],
        made_by: &["clang++", "--target=aarch64-pc-windows-msvc"],
        error: Some(
            "plome-derive runs inside rustc on this x86_64-pc-windows-msvc machine, but `cl.exe` (from CXX) makes code \
             for aarch64 (COFF): set HOST_CXX or CXX_x86_64-pc-windows-msvc to a compiler for this machine",
        ),
    },
    Made {
        name: "the clang-cl family: clang-cl for x86 in CXX on x64",
        target: MSVC,
        tools: &["clang-cl", "lib.exe"],
        vars: &[("CXX", "clang-cl -m32")],
        made_by: &["clang++", "--target=i686-pc-windows-msvc"],
        error: Some(
            "plome-derive runs inside rustc on this x86_64-pc-windows-msvc machine, but `clang-cl -m32` (from CXX) \
             makes code for x86 (COFF): set HOST_CXX or CXX_x86_64-pc-windows-msvc to a compiler for this machine",
        ),
    },
    Made {
        name: "Linux: the host's own ELF objects",
        target: LINUX,
        tools: &["clang++", "ar"],
        vars: &[],
        made_by: &["clang++", "--target=x86_64-linux-gnu"],
        error: None,
    },
    Made {
        name: "Linux: LLVM bitcode from -flto is left to the linker",
        target: LINUX,
        tools: &["clang++", "ar"],
        vars: &[("CXXFLAGS", "-flto")],
        made_by: &["clang++", "-flto"],
        error: None,
    },
    Made {
        name: "Windows GNU: MinGW's own COFF objects",
        target: MINGW,
        tools: &["g++", "ar"],
        vars: &[],
        made_by: &["x86_64-w64-mingw32-g++"],
        error: None,
    },
    Made {
        name: "macOS on arm64: Mach-O objects",
        target: MACOS,
        tools: &["clang++", "ar"],
        vars: &[],
        made_by: &["clang++", "--target=arm64-apple-macos11"],
        error: None,
    },
    Made {
        name: "Windows MSVC on x86: x86 COFF objects",
        target: MSVC_X86,
        tools: &["cl.exe", "lib.exe"],
        vars: &[("CXX", "cl.exe")],
        made_by: &["clang++", "--target=i686-pc-windows-msvc"],
        error: None,
    },
];

/// The first bytes of what a real compiler makes of an empty file, one octal number a line, as
/// the fake compilers write them back.
fn object_made_by(dir: &Path, compiler: &[&str]) -> PathBuf {
    let object = dir.join("real.o");
    let output = Command::new(compiler[0])
        .args(&compiler[1..])
        .args(["-w", "-c", "-x", "c++", "/dev/null", "-o"])
        .arg(&object)
        .output()
        .unwrap_or_else(|e| panic!("{compiler:?} ({e}): the test needs clang and MinGW's g++"));
    assert!(
        output.status.success(),
        "{compiler:?}: {}",
        String::from_utf8_lossy(&output.stderr)
    );
    let bytes = fs::read(&object).unwrap();
    let octal: String = bytes
        .iter()
        .take(64)
        .map(|b| format!("{b:03o}\n"))
        .collect();
    let path = dir.join("object.txt");
    fs::write(&path, octal).unwrap();
    path
}

#[test]
fn build_script_rejects_objects_for_another_machine() {
    for case in MADE {
        let object = object_made_by(&scratch(&format!("{} object", case.name)), case.made_by);
        let mut vars = vec![("FAKE_OBJECT", object.to_str().unwrap())];
        vars.extend_from_slice(case.vars);
        let run = run(case.name, &case.target, case.tools, &[], &vars);
        let stderr = run.stderr();
        match case.error {
            None => assert!(run.output.status.success(), "{}: {stderr}", case.name),
            Some(error) => {
                let error = error
                    .replace("$FOR_THIS_LINUX", FOR_THIS_LINUX)
                    .replace("$SET_HOST_CXX", SET_HOST_CXX);
                let error: String = error.split_whitespace().collect::<Vec<_>>().join(" ");
                assert!(
                    !run.output.status.success(),
                    "{}: the build script succeeded",
                    case.name
                );
                assert_eq!(
                    stderr.lines().last(),
                    Some(format!("error: {error}").as_str()),
                    "{}",
                    case.name
                );
            }
        }
    }
}

/// An archive of real objects: the archiver's calls.
struct Archived {
    name: &'static str,
    target: Target,
    vars: &'static [(&'static str, &'static str)],
    made_by: &'static [&'static str],
    calls: &'static [&'static str],
}

const AR_PLAIN: &str = "ar crs $OUT/libplome_core.a $OUT/plome_core.o";

const ARCHIVED: &[Archived] = &[
    Archived {
        name: "ELF objects: GNU ar is told their format",
        target: LINUX,
        vars: &[],
        made_by: &["clang++", "--target=x86_64-linux-gnu"],
        calls: &["ar --target=elf64-little crs $OUT/libplome_core.a $OUT/plome_core.o"],
    },
    Archived {
        name: "ELF objects, big-endian",
        target: Target {
            triple: "s390x-unknown-linux-gnu",
            os: "linux",
            env: "gnu",
            family: "unix",
            arch: "s390x",
            pointer_width: "64",
        },
        vars: &[("CARGO_CFG_TARGET_ENDIAN", "big")],
        made_by: &["clang++", "--target=s390x-linux-gnu"],
        calls: &["ar --target=elf64-big crs $OUT/libplome_core.a $OUT/plome_core.o"],
    },
    Archived {
        name: "ELF objects and an archiver that does not take the format: written again without it",
        target: LINUX,
        vars: &[("FAKE_NO_TARGET", "1")],
        made_by: &["clang++", "--target=x86_64-linux-gnu"],
        calls: &[
            "ar --target=elf64-little crs $OUT/libplome_core.a $OUT/plome_core.o",
            AR_PLAIN,
        ],
    },
    Archived {
        name: "LLVM bitcode from -flto: no format named",
        target: LINUX,
        vars: &[("CXXFLAGS", "-flto")],
        made_by: &["clang++", "-flto"],
        calls: &[AR_PLAIN],
    },
    Archived {
        name: "GCC's -flto objects are ELF, but only the plugin indexes them: no format named",
        target: LINUX,
        vars: &[("CXXFLAGS", "-O1 -flto=auto")],
        made_by: &["clang++", "--target=x86_64-linux-gnu"],
        calls: &[AR_PLAIN],
    },
    Archived {
        name: "Mach-O objects: no format named",
        target: MACOS,
        vars: &[],
        made_by: &["clang++", "--target=arm64-apple-macos11"],
        calls: &[AR_PLAIN],
    },
];

#[test]
fn build_script_names_the_objects_elf_format_for_gnu_ar() {
    for case in ARCHIVED {
        let object = object_made_by(&scratch(&format!("{} object", case.name)), case.made_by);
        let mut vars = vec![("FAKE_OBJECT", object.to_str().unwrap())];
        vars.extend_from_slice(case.vars);
        let run = run(case.name, &case.target, &["clang++", "ar"], &[], &vars);
        assert!(
            run.output.status.success(),
            "{}: {}",
            case.name,
            run.stderr()
        );
        // In the order they ran: the log's own, not the sorted calls.
        let archiver_calls: Vec<String> = run
            .log
            .lines()
            .filter(|line| line.starts_with("ar\t"))
            .map(|line| run.text(&line.replace('\t', " ")))
            .collect();
        assert_eq!(archiver_calls, case.calls, "{}", case.name);
    }
}

/// Every file of the core, in its layer folders.
fn core_files() -> Vec<PathBuf> {
    let mut files = Vec::new();
    for layer in fs::read_dir(Path::new(MANIFEST_DIR).join("core")).unwrap() {
        for file in fs::read_dir(layer.unwrap().path()).unwrap() {
            files.push(file.unwrap().path());
        }
    }
    files.sort();
    files
}

/// The unity units name every source file of the core once, and the two halves are near
/// enough in size that two jobs finish together. A file added to or removed from `core/` is
/// added to or removed from the half it fits best, `build/plome_core_0.cc` or `_1.cc`.
#[test]
fn unity_units_list_exactly_the_cores_sources() {
    let crate_dir = Path::new(MANIFEST_DIR);
    let core = crate_dir.join("core");
    let sources: Vec<String> = core_files()
        .iter()
        .map(|path| {
            path.strip_prefix(&core)
                .unwrap()
                .to_str()
                .unwrap()
                .replace('\\', "/")
        })
        .filter(|name| name.ends_with(".cc"))
        .collect();
    let mut listed = Vec::new();
    let mut sizes = Vec::new();
    for half in ["plome_core_0.cc", "plome_core_1.cc"] {
        let text = fs::read_to_string(crate_dir.join("build").join(half)).unwrap();
        let mut size = 0;
        for line in text.lines() {
            if let Some(name) = line.strip_prefix("#include \"../core/") {
                let name = name.trim_end_matches('"').to_string();
                size += fs::metadata(core.join(&name)).map_or(0, |m| m.len());
                listed.push(name);
            }
        }
        sizes.push(size);
    }
    listed.sort();
    assert_eq!(
        listed, sources,
        "the core's .cc files and those the two halves include"
    );
    let whole = fs::read_to_string(crate_dir.join("build/plome_core.cc")).unwrap();
    assert!(
        whole.contains("#include \"plome_core_0.cc\"\n#include \"plome_core_1.cc\"\n"),
        "the one-job unit includes both halves"
    );
    let (small, large) = (sizes[0].min(sizes[1]), sizes[0].max(sizes[1]));
    assert!(
        small * 10 >= large * 9,
        "the halves are {sizes:?} bytes: move a file from the larger"
    );
}

/// The unity units exactly as the script compiles them, for one job and for two, compiled by
/// this machine's compilers (the one `CXX` names, else both g++ and clang++) with the script's
/// own flags and warnings as errors: what a file leaks into the files after it in its unit
/// shows here.
#[test]
fn unity_units_compile_without_warnings() {
    let compilers = match std::env::var("CXX") {
        Ok(cxx) => vec![cxx],
        Err(_) => vec!["g++".to_string(), "clang++".to_string()],
    };
    let mut children = Vec::new();
    for jobs in ["1", "2"] {
        let name = format!("unity units for {jobs} jobs");
        let run = run(&name, &LINUX, &["c++", "ar"], &[], &[("NUM_JOBS", jobs)]);
        assert!(
            run.output.status.success(),
            "{name}: the build script failed"
        );
        let compiles: Vec<String> = run
            .log
            .lines()
            .filter(|l| l.contains("\t-c\t"))
            .map(str::to_string)
            .collect();
        assert_eq!(
            compiles.len(),
            jobs.parse().unwrap(),
            "{name}: one compile per unit"
        );
        for compiler in &compilers {
            let words: Vec<&str> = compiler.split_whitespace().collect();
            for line in &compiles {
                let child = Command::new(words[0])
                    .args(&words[1..])
                    .args(line.split('\t').skip(1))
                    .args(["-Wall", "-Wextra", "-Werror", "-fsyntax-only"])
                    .stderr(Stdio::piped())
                    .spawn()
                    .unwrap_or_else(|e| panic!("{compiler} ({e}): the test needs g++ and clang++"));
                children.push((format!("{compiler}: {line}"), child));
            }
        }
    }
    for (what, child) in children {
        let output = child.wait_with_output().unwrap();
        let stderr = String::from_utf8_lossy(&output.stderr);
        assert!(
            output.status.success() && stderr.is_empty(),
            "{what}\n{stderr}"
        );
    }
}
