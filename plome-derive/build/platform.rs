//! The platform the core is built for, as cargo describes it to the build script, and what its
//! users install to get a C++ compiler and an archiver.

use crate::fail;
use std::env;

/// The facts about the platform being built for, as cargo states them.
pub struct Platform {
    pub target: String,
    pub host: String,
    pub os: String,
    pub env: String,
    pub crt_static: bool,
}

impl Platform {
    pub fn from_cargo() -> Platform {
        let cfg = |name: &str| env::var(format!("CARGO_CFG_TARGET_{name}")).unwrap_or_default();
        let features = cfg("FEATURE");
        Platform {
            target: cargo_var("TARGET"),
            host: cargo_var("HOST"),
            os: cfg("OS"),
            env: cfg("ENV"),
            crt_static: features.split(',').any(|f| f == "crt-static"),
        }
    }

    pub fn is_msvc(&self) -> bool {
        self.env == "msvc"
    }

    pub fn is_windows(&self) -> bool {
        self.os == "windows"
    }

    /// The file that `cargo:rustc-link-lib=static=NAME` makes the linker look for.
    pub fn archive_name(&self, library: &str) -> String {
        if self.is_msvc() {
            format!("{library}.lib")
        } else {
            format!("lib{library}.a")
        }
    }

    /// What to install, said as this platform's users would do it.
    pub fn install_hint(&self, what: Needed) -> &'static str {
        match (what, self.os.as_str(), self.is_msvc()) {
            (_, "windows", true) => {
                "install the Visual Studio Build Tools with the C++ workload and build from a Developer Command Prompt"
            }
            (Needed::Compiler, "windows", false) => {
                "install MinGW-w64's g++ (MSYS2: `pacman -S mingw-w64-x86_64-gcc`)"
            }
            (Needed::Archiver, "windows", false) => {
                "install MinGW-w64's binutils (MSYS2: `pacman -S mingw-w64-x86_64-binutils`)"
            }
            (_, "macos" | "ios", _) => "install the Xcode command line tools (`xcode-select --install`)",
            (Needed::Compiler, "freebsd" | "dragonfly", _) => "install a C++ compiler (`pkg install llvm`)",
            (Needed::Archiver, "freebsd" | "dragonfly", _) => "install an archiver (`pkg install binutils`)",
            (Needed::Compiler, "openbsd" | "netbsd", _) => "install a C++ compiler (`pkg_add g++` or `pkgin install gcc`)",
            (Needed::Archiver, "openbsd" | "netbsd", _) => "install an archiver (`pkg_add binutils`)",
            (Needed::Compiler, _, _) => {
                "install g++ or clang++ (Debian and Ubuntu: `apt-get install g++`, Fedora: `dnf install gcc-c++`)"
            }
            (Needed::Archiver, _, _) => {
                "install binutils (Debian and Ubuntu: `apt-get install binutils`, Fedora: `dnf install binutils`)"
            }
        }
    }
}

#[derive(Clone, Copy)]
pub enum Needed {
    Compiler,
    Archiver,
}

fn cargo_var(name: &str) -> String {
    env::var(name).unwrap_or_else(|_| fail(&format!("cargo sets {name} for build scripts")))
}
