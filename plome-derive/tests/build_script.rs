//! The build script as a program: compiled on its own and run with the environment cargo gives
//! it, for other platforms than this one, against fake tools that record how they are called.
//! Then the unity units it writes are compiled for real with warnings as errors.
#![cfg(unix)]

use std::fs;
use std::os::unix::fs::PermissionsExt;
use std::path::{Path, PathBuf};
use std::process::{Command, Output, Stdio};
use std::sync::OnceLock;

const MANIFEST_DIR: &str = env!("CARGO_MANIFEST_DIR");

/// A fake tool: records its name and arguments as one tab-separated line, answers `--version`
/// as the compiler it plays, and creates the file it is asked to write. Only shell builtins,
/// so that PATH can hold nothing but the fakes.
const FAKE_TOOL: &str = r#"#!/bin/sh
line="${0##*/}"
for arg; do line="$line	$arg"; done
printf '%s\n' "$line" >> "$FAKE_LOG"
if [ "$1" = --version ]; then printf '%s\n' "$FAKE_VERSION"; exit 0; fi
if [ -n "$FAKE_FAIL" ]; then printf '%s\n' "$FAKE_FAIL" >&2; exit 1; fi
previous=
for arg; do
  case "$arg" in
    /Fo*) : > "${arg#/Fo}" ;;
    /OUT:*) : > "${arg#/OUT:}" ;;
  esac
  case "$previous" in
    -o|crs) : > "$arg" ;;
  esac
  previous="$arg"
done
"#;

/// The platform a case builds for, as cargo describes it to a build script.
struct Target {
    triple: &'static str,
    os: &'static str,
    env: &'static str,
    family: &'static str,
}

const LINUX: Target = Target {
    triple: "x86_64-unknown-linux-gnu",
    os: "linux",
    env: "gnu",
    family: "unix",
};
const MACOS: Target = Target {
    triple: "aarch64-apple-darwin",
    os: "macos",
    env: "",
    family: "unix",
};
const MSVC: Target = Target {
    triple: "x86_64-pc-windows-msvc",
    os: "windows",
    env: "msvc",
    family: "windows",
};
const MINGW: Target = Target {
    triple: "x86_64-pc-windows-gnu",
    os: "windows",
    env: "gnu",
    family: "windows",
};
const FREEBSD: Target = Target {
    triple: "x86_64-unknown-freebsd",
    os: "freebsd",
    env: "",
    family: "unix",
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
    /// `$OUT` is the output directory.
    calls: &'static [&'static str],
    /// The `cargo:` lines after the `rerun-if` ones.
    link: &'static [&'static str],
}

const GCC: &str = "g++ (Debian 12.2.0-14) 12.2.0";
const CLANG: &str = "clang version 14.0.6";
const APPLE_CLANG: &str = "Apple clang version 15.0.0 (clang-1500.0.40.1)";
const LINK: &[&str] = &[
    "cargo:rustc-link-search=native=$OUT",
    "cargo:rustc-link-lib=static=plome_core",
];

const CASES: &[Case] = &[
    Case {
        name: "Linux, the default c++ is GCC",
        target: LINUX,
        tools: &["c++", "ar"],
        version: GCC,
        vars: &[],
        calls: &[
            "c++ -O0 -std=c++17 -Wall -Wextra -fno-exceptions -fno-rtti -fPIC -c $OUT/plome_core_0.cc -o $OUT/plome_core_0.o",
            "ar crs $OUT/libplome_core.a $OUT/plome_core_0.o",
        ],
        link: LINK,
    },
    Case {
        name: "Linux without c++: clang++ is next, with launcher and flags from the variables",
        target: LINUX,
        tools: &["clang++", "ccache", "llvm-ar"],
        version: CLANG,
        vars: &[("CXX", "ccache clang++"), ("CXXFLAGS", "-g  -march=native"), ("AR", "llvm-ar")],
        calls: &[
            "ccache clang++ -O0 -std=c++17 -Wall -Wextra -fno-exceptions -fno-rtti -fPIC -g -march=native -c $OUT/plome_core_0.cc -o $OUT/plome_core_0.o",
            "llvm-ar crs $OUT/libplome_core.a $OUT/plome_core_0.o",
        ],
        link: LINK,
    },
    Case {
        name: "macOS: Apple clang as c++",
        target: MACOS,
        tools: &["c++", "ar"],
        version: APPLE_CLANG,
        vars: &[],
        calls: &[
            "c++ -O0 -std=c++17 -Wall -Wextra -fno-exceptions -fno-rtti -fPIC -c $OUT/plome_core_0.cc -o $OUT/plome_core_0.o",
            "ar crs $OUT/libplome_core.a $OUT/plome_core_0.o",
        ],
        link: LINK,
    },
    Case {
        name: "Windows MSVC: cl.exe and lib.exe, the dynamic C runtime",
        target: MSVC,
        tools: &["cl.exe", "lib.exe", "c++", "ar"],
        version: GCC,
        vars: &[],
        calls: &[
            "cl.exe",
            "cl.exe /Od /nologo /std:c++17 /W3 /GR- /D_HAS_EXCEPTIONS=0 /MD /c $OUT/plome_core_0.cc /Fo$OUT/plome_core_0.obj",
            "lib.exe",
            "lib.exe /nologo /OUT:$OUT/plome_core.lib $OUT/plome_core_0.obj",
        ],
        link: LINK,
    },
    Case {
        name: "Windows MSVC with the static C runtime: clang-cl and llvm-lib where cl.exe and lib.exe are missing",
        target: MSVC,
        tools: &["clang-cl", "llvm-lib"],
        version: CLANG,
        vars: &[("CARGO_CFG_TARGET_FEATURE", "crt-static,sse2")],
        calls: &[
            "clang-cl",
            "clang-cl /Od /nologo /std:c++17 /W3 /GR- /D_HAS_EXCEPTIONS=0 /MT /c $OUT/plome_core_0.cc /Fo$OUT/plome_core_0.obj",
            "llvm-lib /nologo /OUT:$OUT/plome_core.lib $OUT/plome_core_0.obj",
        ],
        link: LINK,
    },
    Case {
        name: "Windows GNU: MinGW's g++, no -fPIC",
        target: MINGW,
        tools: &["g++", "ar"],
        version: GCC,
        vars: &[],
        calls: &[
            "g++ -O0 -std=c++17 -Wall -Wextra -fno-exceptions -fno-rtti -c $OUT/plome_core_0.cc -o $OUT/plome_core_0.o",
            "ar crs $OUT/libplome_core.a $OUT/plome_core_0.o",
        ],
        link: LINK,
    },
    Case {
        name: "FreeBSD: the base system's clang as c++, two jobs and two units",
        target: FREEBSD,
        tools: &["c++", "ar"],
        version: CLANG,
        vars: &[("NUM_JOBS", "2")],
        calls: &[
            "c++ -O0 -std=c++17 -Wall -Wextra -fno-exceptions -fno-rtti -fPIC -c $OUT/plome_core_0.cc -o $OUT/plome_core_0.o",
            "c++ -O0 -std=c++17 -Wall -Wextra -fno-exceptions -fno-rtti -fPIC -c $OUT/plome_core_1.cc -o $OUT/plome_core_1.o",
            "ar crs $OUT/libplome_core.a $OUT/plome_core_0.o $OUT/plome_core_1.o",
        ],
        link: LINK,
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
            "g++ -O0 -std=c++17 -Wall -Wextra -fno-exceptions -fno-rtti -fPIC -g -c $OUT/plome_core_0.cc -o $OUT/plome_core_0.o",
            "ar crs $OUT/libplome_core.a $OUT/plome_core_0.o",
        ],
        link: LINK,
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
            "clang++ -O0 -std=c++17 -Wall -Wextra -fno-exceptions -fno-rtti -fPIC -c $OUT/plome_core_0.cc -o $OUT/plome_core_0.o",
            "llvm-ar crs $OUT/libplome_core.a $OUT/plome_core_0.o",
        ],
        link: LINK,
    },
];

/// Every variable the script may read, for the `rerun-if-env-changed` lines.
const RERUN_VARS: [&str; 3] = ["CXX", "CXXFLAGS", "AR"];

struct Failure {
    name: &'static str,
    target: Target,
    tools: &'static [&'static str],
    vars: &'static [(&'static str, &'static str)],
    fake_fail: &'static str,
    message: &'static str,
}

const FAILURES: &[Failure] = &[
    Failure {
        name: "no compiler on Linux",
        target: LINUX,
        tools: &["ar"],
        vars: &[],
        fake_fail: "",
        message: "error: plome-derive needs a C++17 compiler and `c++`, `clang++`, `g++` was not found: \
                  set CXX to one, or install g++ or clang++ (Debian and Ubuntu: `apt-get install g++`, \
                  Fedora: `dnf install gcc-c++`)",
    },
    Failure {
        name: "the compiler HOST_CXX names is missing on macOS",
        target: MACOS,
        tools: &["c++", "ar"],
        vars: &[("HOST_CXX", "clang++-18")],
        fake_fail: "",
        message: "error: plome-derive needs a C++17 compiler and `clang++-18` was not found: set HOST_CXX \
                  to one, or install the Xcode command line tools (`xcode-select --install`)",
    },
    Failure {
        name: "no compiler on Windows MSVC",
        target: MSVC,
        tools: &["lib.exe"],
        vars: &[],
        fake_fail: "",
        message: "error: plome-derive needs a C++17 compiler and `cl.exe`, `clang-cl` was not found: set CXX \
                  to one, or install the Visual Studio Build Tools with the C++ workload and build from a \
                  Developer Command Prompt",
    },
    Failure {
        name: "a compiler older than C++17",
        target: FREEBSD,
        tools: &["c++", "ar"],
        vars: &[],
        fake_fail: "c++: error: unrecognized command-line option '-std=c++17'",
        message: "error: plome-derive needs a C++17 compiler and `c++` is not one: set CXX to one, or install \
                  a C++ compiler (`pkg install llvm`)",
    },
    Failure {
        name: "no archiver on MinGW",
        target: MINGW,
        tools: &["c++"],
        vars: &[],
        fake_fail: "",
        message: "error: plome-derive needs an archiver and `ar` was not found: set AR to one, or install \
                  MinGW-w64's binutils (MSYS2: `pacman -S mingw-w64-x86_64-binutils`)",
    },
];

fn scratch(name: &str) -> PathBuf {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR"))
        .join("build_script")
        .join(name);
    let _ = fs::remove_dir_all(&dir);
    fs::create_dir_all(&dir).unwrap();
    dir
}

/// The build script compiled once, as cargo compiles it.
fn build_script() -> &'static Path {
    static SCRIPT: OnceLock<PathBuf> = OnceLock::new();
    SCRIPT.get_or_init(|| {
        let dir = scratch("script");
        let script = dir.join("build-script");
        let rustc = std::env::var("RUSTC").unwrap_or_else(|_| "rustc".into());
        let status = Command::new(rustc)
            .args(["--edition=2021", "--crate-name=build_script_build", "-o"])
            .arg(&script)
            .arg(Path::new(MANIFEST_DIR).join("build.rs"))
            .status()
            .unwrap();
        assert!(status.success(), "the build script does not compile");
        script
    })
}

struct Run {
    output: Output,
    out_dir: PathBuf,
    log: String,
}

/// Runs the build script for `target` with only the fake `tools` on PATH.
fn run(
    name: &str,
    target: &Target,
    tools: &[&str],
    vars: &[(&str, &str)],
    envs: &[(&str, &str)],
) -> Run {
    let dir = scratch(&name.replace(|c: char| !c.is_ascii_alphanumeric(), "_"));
    let bin = dir.join("bin");
    let out_dir = dir.join("out");
    fs::create_dir_all(&bin).unwrap();
    fs::create_dir_all(&out_dir).unwrap();
    for tool in tools {
        let path = bin.join(tool);
        fs::write(&path, FAKE_TOOL).unwrap();
        fs::set_permissions(&path, fs::Permissions::from_mode(0o755)).unwrap();
    }
    let log = dir.join("calls");
    let mut command = Command::new(build_script());
    command
        .env_clear()
        .env("PATH", &bin)
        .env("FAKE_LOG", &log)
        .env("CARGO_MANIFEST_DIR", MANIFEST_DIR)
        .env("OUT_DIR", &out_dir)
        .env("TARGET", target.triple)
        .env("HOST", target.triple)
        .env("NUM_JOBS", "1")
        .env("CARGO_CFG_TARGET_OS", target.os)
        .env("CARGO_CFG_TARGET_ENV", target.env)
        .env("CARGO_CFG_TARGET_FAMILY", target.family)
        .current_dir(MANIFEST_DIR);
    command
        .envs(envs.iter().copied())
        .envs(vars.iter().copied());
    let output = command.output().unwrap();
    let log = fs::read_to_string(&log).unwrap_or_default();
    Run {
        output,
        out_dir,
        log,
    }
}

impl Run {
    fn text(&self, text: &str) -> String {
        text.replace(self.out_dir.to_str().unwrap(), "$OUT")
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
}

#[test]
fn build_script_chooses_tools_and_flags_per_platform() {
    for case in CASES {
        let fakes = [("FAKE_VERSION", case.version)];
        let run = run(case.name, &case.target, case.tools, case.vars, &fakes);
        let stderr = String::from_utf8_lossy(&run.output.stderr);
        assert!(
            run.output.status.success(),
            "{}: the build script failed:\n{stderr}",
            case.name
        );

        let mut expected: Vec<String> = case.calls.iter().map(|c| c.to_string()).collect();
        expected.sort();
        assert_eq!(run.calls(), expected, "{}: the tools' calls", case.name);

        let mut rerun = vec![
            "cargo:rerun-if-changed=build.rs".to_string(),
            "cargo:rerun-if-changed=build".to_string(),
            "cargo:rerun-if-changed=core".to_string(),
        ];
        let underscored = case.target.triple.replace('-', "_");
        for var in RERUN_VARS {
            for name in [
                format!("{var}_{}", case.target.triple),
                format!("{var}_{underscored}"),
                format!("HOST_{var}"),
                var.to_string(),
            ] {
                rerun.push(format!("cargo:rerun-if-env-changed={name}"));
            }
        }
        let stdout = run.stdout();
        let lines: Vec<&str> = stdout.lines().collect();
        let (rerun_lines, link_lines) = lines.split_at(rerun.len().min(lines.len()));
        assert_eq!(rerun_lines, rerun, "{}: the rerun lines", case.name);
        assert_eq!(link_lines, case.link, "{}: the link lines", case.name);
    }
}

#[test]
fn build_script_failures_say_what_to_set_and_install() {
    for case in FAILURES {
        let fakes = [("FAKE_VERSION", GCC), ("FAKE_FAIL", case.fake_fail)];
        let run = run(case.name, &case.target, case.tools, case.vars, &fakes);
        let stderr = String::from_utf8_lossy(&run.output.stderr);
        assert!(
            !run.output.status.success(),
            "{}: the build script succeeded",
            case.name
        );
        let last = stderr.lines().last().unwrap_or_default();
        let message: String = case
            .message
            .split_whitespace()
            .collect::<Vec<_>>()
            .join(" ");
        assert_eq!(
            last, message,
            "{}: the message; the whole error output:\n{stderr}",
            case.name
        );
    }
}

/// The unity units exactly as the script writes them, for one job and for two, compiled by this
/// machine's compiler with the script's own flags and warnings as errors: what a file leaks into
/// the files after it in its unit shows here.
#[test]
fn unity_units_compile_without_warnings() {
    let host = std::env::var("CXX").unwrap_or_else(|_| "c++".into());
    let mut host = host.split_whitespace();
    let (program, launched) = (host.next().unwrap_or("c++"), host.collect::<Vec<_>>());
    for jobs in ["1", "2"] {
        let name = format!("unity units for {jobs} jobs");
        let fakes = [("FAKE_VERSION", GCC), ("NUM_JOBS", jobs)];
        let run = run(&name, &LINUX, &["c++", "ar"], &[], &fakes);
        assert!(
            run.output.status.success(),
            "{name}: the build script failed"
        );
        let compiles: Vec<&str> = run.log.lines().filter(|l| l.contains("\t-c\t")).collect();
        assert_eq!(
            compiles.len(),
            jobs.parse().unwrap(),
            "{name}: one compile per unit"
        );
        let children: Vec<_> = compiles
            .iter()
            .map(|line| {
                Command::new(program)
                    .args(&launched)
                    .args(line.split('\t').skip(1))
                    .args(["-Werror", "-fsyntax-only"])
                    .stderr(Stdio::piped())
                    .spawn()
                    .unwrap()
            })
            .collect();
        for (line, child) in compiles.iter().zip(children) {
            let output = child.wait_with_output().unwrap();
            let stderr = String::from_utf8_lossy(&output.stderr);
            assert!(
                output.status.success() && stderr.is_empty(),
                "{name}: {line}\n{stderr}"
            );
        }
    }
}
