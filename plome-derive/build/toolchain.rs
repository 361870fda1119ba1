//! Which C++ compiler and archiver build the core, and with which arguments.
//!
//! The tools are found by the convention Rust build scripts follow for C and C++: the most
//! specific environment variable first (`CXX_<target>`, `CXX_<target with _>`, `HOST_CXX` or
//! `TARGET_CXX`, then `CXX`; the same for `CXXFLAGS` and `AR`), then the platform's default. A
//! value may carry arguments (`ccache g++`, `g++ -m64`). The proc macro runs inside the compiler,
//! so it is always built for the host: `TARGET` is the host here even in a cross build, and
//! `HOST_CXX` is the variable that names the host's compiler then.

use crate::{fail, msvc};
use std::env;
use std::fs;
use std::path::Path;
use std::process::{Command, Stdio};

/// A program with the arguments that come before ours, and the variable it came from.
pub struct Tool {
    pub program: String,
    pub args: Vec<String>,
    /// The variable that named it, or the one to set when it is the platform's default.
    pub var: String,
    /// The `INCLUDE` and `PATH` a discovered Visual Studio's tools run with, or empty.
    pub include: String,
    pub path: String,
}

impl Tool {
    pub fn named(program: &str, var: &str) -> Tool {
        Tool {
            program: program.to_string(),
            args: Vec::new(),
            var: var.to_string(),
            include: String::new(),
            path: String::new(),
        }
    }

    fn parse(value: &str, var: &str) -> Tool {
        // A path with spaces (`C:\Program Files\...\cl.exe`) is one program.
        let mut tool = Tool::named(value, var);
        if !Path::new(value).is_file() {
            tool.args = words(value);
            tool.program = if tool.args.is_empty() {
                String::new()
            } else {
                tool.args.remove(0)
            };
        }
        tool
    }

    pub fn command(&self) -> Command {
        let mut command = Command::new(&self.program);
        command.args(&self.args);
        if !self.include.is_empty() {
            command
                .env("INCLUDE", &self.include)
                .env("PATH", &self.path);
        }
        command
    }

    /// The file name of the program itself, past a launcher such as `ccache`, lower case and
    /// without `.exe`.
    fn program_name(&self) -> String {
        let mut path = self.program.as_str();
        if let Some(next) = self.args.first() {
            if LAUNCHERS.contains(&file_stem(path).as_str()) {
                path = next;
            }
        }
        file_stem(path)
    }

    pub fn describe(&self) -> String {
        let mut text = self.program.clone();
        if !self.args.is_empty() {
            text.push(' ');
            text.push_str(&spaced(&self.args));
        }
        text
    }
}

const LAUNCHERS: [&str; 4] = ["ccache", "sccache", "distcc", "icecc"];

fn spaced(words: &[String]) -> String {
    let mut text = String::new();
    for word in words {
        if !text.is_empty() {
            text.push(' ');
        }
        text.push_str(word);
    }
    text
}

fn words(value: &str) -> Vec<String> {
    let mut words = Vec::new();
    for word in value.split_whitespace() {
        words.push(word.to_string());
    }
    words
}

fn file_stem(path: &str) -> String {
    let mut start = 0;
    for (at, byte) in path.bytes().enumerate() {
        if byte == b'/' || byte == b'\\' {
            start = at + 1;
        }
    }
    let name = path[start..].to_ascii_lowercase();
    match name.strip_suffix(".exe") {
        Some(stem) => stem.to_string(),
        None => name,
    }
}

/// A compiler, and the librarian found beside it when it is a discovered Visual Studio's.
pub type Found = (Tool, Option<Tool>);

/// The kinds of compiler driver the core's flags are written for. Each takes only the flags
/// it knows: the GCC-style drivers share a syntax but not their cost at a given level.
#[derive(Clone, Copy)]
pub enum Family {
    Gcc,
    Clang,
    Msvc,
    ClangCl,
}

impl Family {
    pub fn is_msvc_style(self) -> bool {
        matches!(self, Family::Msvc | Family::ClangCl)
    }

    /// Chosen by what the core costs a user in instructions (cpp/bench/opt_levels.sh, g++ 12
    /// and clang++ 14): its compile in the cold build plus its part of a crate's derive calls,
    /// where a crate of 100 calls decides. -O0 makes each call run the core three to four times
    /// slower, about 200 k instructions more, and saves 0.9 billion of g++'s compile against its
    /// next best level (-Og) and 8 billion of clang++'s (-O1): the saving lasts about 4,800
    /// calls with g++ and 40,000 with clang++. Each family keeps its own line: they were measured
    /// apart, and the core's benchmark reads them. The cl drivers get `/Od`, their `-O0`:
    /// clang-cl is clang, whose compile the measurement found most costly to optimise, and cl
    /// (not measurable here) follows the same reasoning; cl's `/O1` would mean "small code".
    fn optimisation(self) -> &'static str {
        match self {
            Family::Gcc => "-O0",
            Family::Clang => "-O0",
            Family::Msvc | Family::ClangCl => "/Od",
        }
    }

    /// The language, in the family's own syntax, and the two features of C++ the core does
    /// without so that it needs no C++ runtime: exceptions (off in cl unless /EH asks for
    /// them; its headers are told so) and RTTI. GCC and Clang get no warning flags: the
    /// project's own build compiles the core with `-Wall -Wextra -Werror`, a user could only
    /// be shown what a newer compiler finds, and the checks cost g++ 3.5% of the core's compile.
    fn language(self) -> &'static [&'static str] {
        if self.is_msvc_style() {
            &[
                "/nologo",
                "/std:c++17",
                "/W3",
                "/GR-",
                "/D_HAS_EXCEPTIONS=0",
            ]
        } else {
            &["-std=c++17", "-fno-exceptions", "-fno-rtti"]
        }
    }
}

/// The facts about the platform being built for, as cargo states them.
pub struct Platform {
    pub target: String,
    pub host: String,
    pub os: String,
    pub env: String,
    pub arch: String,
    pub pointer_width: String,
    pub big_endian: bool,
    crt_static: bool,
}

impl Platform {
    fn from_cargo() -> Platform {
        let cfg = |name: &str| env::var(format!("CARGO_CFG_TARGET_{name}")).unwrap_or_default();
        Platform {
            target: crate::cargo_var("TARGET"),
            host: crate::cargo_var("HOST"),
            os: cfg("OS"),
            env: cfg("ENV"),
            arch: cfg("ARCH"),
            pointer_width: cfg("POINTER_WIDTH"),
            big_endian: cfg("ENDIAN") == "big",
            crt_static: crate::position(&format!(",{},", cfg("FEATURE")), ",crt-static,").is_some(),
        }
    }

    pub fn is_msvc(&self) -> bool {
        self.env == "msvc"
    }

    /// `HOST` when the build is for the machine it runs on, as a proc macro's always is.
    fn kind(&self) -> &'static str {
        if self.target == self.host {
            "HOST"
        } else {
            "TARGET"
        }
    }

    /// What to install, said as this platform's users would do it.
    fn install_hint(&self, what: Needed) -> &'static str {
        match (what, self.os.as_str(), self.is_msvc()) {
            (_, "windows", true) => "install the Visual Studio Build Tools with the C++ workload",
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
                "install clang++ or g++ (Debian and Ubuntu: `apt-get install clang`, Fedora: `dnf install clang`)"
            }
            (Needed::Archiver, _, _) => {
                "install binutils (Debian and Ubuntu: `apt-get install binutils`, Fedora: `dnf install binutils`)"
            }
        }
    }
}

#[derive(Clone, Copy, PartialEq)]
enum Needed {
    Compiler,
    Archiver,
}

/// The compiler that builds the core, how it is called, and the archiver that bundles it.
pub struct Toolchain {
    pub compiler: Tool,
    pub family: Family,
    flags: Vec<String>,
    /// The variable the extra flags came from.
    flags_var: Option<String>,
    /// Whether a variable named the compiler.
    compiler_set: bool,
    pub archiver: Tool,
    pub platform: Platform,
}

impl Toolchain {
    pub fn find(out_dir: &str) -> Toolchain {
        let platform = Platform::from_cargo();
        let (flags, flags_var) = match lookup("CXXFLAGS", &platform) {
            Some((value, var)) => (words(&value), Some(var)),
            None => (Vec::new(), None),
        };
        let mut tools = Toolchain {
            compiler: Tool::named("", "CXX"),
            family: Family::Gcc,
            flags,
            flags_var,
            compiler_set: false,
            archiver: Tool::named("", "AR"),
            platform,
        };
        let found_archiver = tools.find_compiler(out_dir);
        tools.archiver = match (lookup("AR", &tools.platform), found_archiver) {
            (Some((value, var)), _) => Tool::parse(&value, &var),
            (None, Some(archiver)) => archiver,
            (None, None) => tools.default_archiver(),
        };
        tools
    }

    /// The variable named, else on MSVC a developer prompt's `cl.exe`, a discovered Visual
    /// Studio, then `clang-cl`; on Windows GNU MinGW's `c++` or `g++` before a `clang++`, which
    /// there is often LLVM's own, made for MSVC's headers; elsewhere clang++ when it compiles
    /// the probe of the standard headers, else `c++` (GCC on most Linux systems, Clang on macOS
    /// and FreeBSD), else `g++`. clang++ first because it compiles the core in 1.8 billion
    /// instructions where g++ takes 4.4; a clang++ without a C++ library's headers (a known
    /// distribution problem) fails the probe. Returns the archiver found with the compiler, for
    /// a discovered Visual Studio.
    fn find_compiler(&mut self, out_dir: &str) -> Option<Tool> {
        if let Some((value, var)) = lookup("CXX", &self.platform) {
            self.compiler = Tool::parse(&value, &var);
            self.compiler_set = true;
            match identify(&self.compiler) {
                Some(family) => self.family = family,
                None => fail(&self.missing(&self.compiler, Needed::Compiler)),
            }
            return None;
        }
        let defaults: &[&str] = if self.platform.is_msvc() {
            if let Some((compiler, archiver)) = msvc::find(&self.platform) {
                self.compiler = compiler;
                self.family = Family::Msvc;
                return archiver;
            }
            &["clang-cl"]
        } else if self.platform.os == "windows" {
            &["c++", "g++", "clang++"]
        } else {
            self.compiler = Tool::named("clang++", "CXX");
            self.family = Family::Clang;
            let probe = format!("{out_dir}/probe.cc");
            if fs::write(&probe, include_str!("probe.cc")).is_err() {
                fail(&format!("cannot write {probe}"));
            }
            let mut command = self.gnu_command();
            command.arg("-fsyntax-only").arg(&probe);
            let output = command.stdout(Stdio::null()).stderr(Stdio::null()).status();
            if output.is_ok_and(|status| status.success()) {
                return None;
            }
            &["c++", "g++"]
        };
        for name in defaults {
            self.compiler = Tool::named(name, "CXX");
            if let Some(family) = identify(&self.compiler) {
                self.family = family;
                return None;
            }
        }
        let tried = match (self.platform.is_msvc(), self.platform.os.as_str()) {
            (true, _) => "cl.exe`, `clang-cl",
            (false, "windows") => "c++`, `g++`, `clang++",
            _ => "clang++`, `c++`, `g++",
        };
        fail(&self.missing(&Tool::named(tried, "CXX"), Needed::Compiler))
    }

    /// The compiler with the flags of a GCC-style driver, before the files it is given.
    fn gnu_command(&self) -> Command {
        let mut command = self.compiler.command();
        command
            .arg(self.family.optimisation())
            .args(self.family.language());
        // Code for Windows is position independent anyway, and MinGW warns about the flag.
        // Unwind tables are left out where nothing reads them: no exception or Rust panic
        // crosses the core (it calls nothing outside itself), and longjmp restores registers
        // without unwinding, as it does not on Windows. They cost 2-3% of the core's compile.
        if self.platform.os != "windows" {
            command.arg("-fPIC").arg("-fno-asynchronous-unwind-tables");
        }
        command.args(&self.flags);
        command
    }

    /// The command that compiles one unity unit into one object.
    pub fn compile(&self, source: &str, object: &str) -> Command {
        if !self.family.is_msvc_style() {
            let mut command = self.gnu_command();
            command.arg("-c").arg(source).arg("-o").arg(object);
            return command;
        }
        // The C runtime the objects ask for has to be the one Rust links.
        let runtime = if self.platform.crt_static {
            "/MT"
        } else {
            "/MD"
        };
        let mut command = self.compiler.command();
        command
            .arg(self.family.optimisation())
            .args(self.family.language());
        command.arg(runtime).args(&self.flags);
        command.arg("/c").arg(source);
        command.arg(format!("/Fo{object}"));
        command
    }

    pub fn object_suffix(&self) -> &'static str {
        if self.family.is_msvc_style() {
            ".obj"
        } else {
            ".o"
        }
    }

    /// The file that `cargo:rustc-link-lib=static=NAME` makes the linker look for.
    pub fn archive_name(&self, library: &str) -> String {
        if self.platform.is_msvc() {
            format!("{library}.lib")
        } else {
            format!("lib{library}.a")
        }
    }

    /// The command that bundles the objects into `archive`, written afresh.
    pub fn archive(&self, archive: &str, objects: &[String]) -> Command {
        let mut command = self.archiver.command();
        let name = self.archiver.program_name();
        if name == "lib" || name.starts_with("llvm-lib") {
            command.arg("/nologo").arg(format!("/OUT:{archive}"));
        } else {
            command.arg("crs").arg(archive);
        }
        command.args(objects);
        command
    }

    fn default_archiver(&self) -> Tool {
        if !self.platform.is_msvc() {
            return Tool::named("ar", "AR");
        }
        // clang-cl users often have LLVM's librarian and not Microsoft's; lib.exe prints its
        // banner and stops when given nothing to do.
        let probe = Command::new("lib.exe")
            .stdout(Stdio::null())
            .stderr(Stdio::null())
            .status();
        match probe {
            Err(e) if e.kind() == std::io::ErrorKind::NotFound => Tool::named("llvm-lib", "AR"),
            _ => Tool::named("lib.exe", "AR"),
        }
    }

    /// The sentence for a compiler that could not be started.
    pub fn missing_compiler(&self) -> String {
        self.missing(&self.compiler, Needed::Compiler)
    }

    /// The sentence for an archiver that could not be started.
    pub fn missing_archiver(&self) -> String {
        self.missing(&self.archiver, Needed::Archiver)
    }

    /// One sentence: what is missing, the variable to set and what to install; for the
    /// compiler, also that `plome` builds without the derive.
    fn missing(&self, tool: &Tool, needed: Needed) -> String {
        let what = match needed {
            Needed::Compiler => "a C++17 compiler",
            Needed::Archiver => "an archiver",
        };
        let mut text = format!(
            "plome-derive needs {what} and `{}` was not found: set {} to one, or {}",
            tool.describe(),
            tool.var,
            self.platform.install_hint(needed)
        );
        if needed == Needed::Compiler {
            text.push_str(
                "; without one, `plome` builds without the derive (`default-features = false`, \
                 `features = [\"std\"]` to keep std), and a type is then made `Plomeable` by \
                 hand, or the owner holds std types only",
            );
        }
        text
    }

    /// The sentence for a compiler that does not take C++17.
    pub fn not_cxx17(&self) -> String {
        format!(
            "plome-derive needs a C++17 compiler and `{}` is not one: set {} to one, or {}",
            self.compiler.describe(),
            self.compiler.var,
            self.platform.install_hint(Needed::Compiler)
        )
    }

    /// The sentence for a compiler that made code for another machine than the one rustc,
    /// and so the proc macro, runs on: the variables to set, for the compiler or its flags,
    /// whichever the user chose.
    pub fn wrong_machine(&self, made: &str) -> String {
        let (kind, host) = (self.platform.kind(), &self.platform.target);
        let mut text = format!(
            "plome-derive runs inside rustc on this {host} machine, but `{}`",
            self.compiler.describe()
        );
        let mut advice = String::new();
        if self.compiler_set || self.flags_var.is_none() {
            if self.compiler_set {
                text.push_str(&format!(" (from {})", self.compiler.var));
            }
            advice = format!("{kind}_CXX or CXX_{host} to a compiler for this machine");
        }
        if let Some(var) = &self.flags_var {
            text.push_str(&format!(" with `{}` (from {var})", spaced(&self.flags)));
            if !advice.is_empty() {
                advice.push_str(", and ");
            }
            advice.push_str(&format!(
                "{kind}_CXXFLAGS or CXXFLAGS_{host} to flags for it"
            ));
        }
        format!("{text} makes code for {made}: set {advice}")
    }
}

/// The value of the most specific variable set for `base`, and its name. Every variable looked
/// at is one whose change reruns the build script.
fn lookup(base: &str, platform: &Platform) -> Option<(String, String)> {
    let names = [
        format!("{base}_{}", platform.target),
        format!("{base}_{}", underscored(&platform.target)),
        format!("{}_{base}", platform.kind()),
        base.to_string(),
    ];
    let mut found = None;
    for name in names {
        if let Some(value) = crate::rerun_var(&name) {
            if found.is_none() && !value.trim().is_empty() {
                found = Some((value, name));
            }
        }
    }
    found
}

fn underscored(target: &str) -> String {
    let mut text = String::new();
    for byte in target.bytes() {
        text.push(if byte == b'-' { '_' } else { char::from(byte) });
    }
    text
}

/// The family of an installed compiler, or `None` when it cannot be started. cl's drivers are
/// known by name; a GCC-style driver says what it is when asked (`c++` is GCC on most Linux
/// systems and Clang on macOS and FreeBSD, and macOS's `g++` is Clang too).
pub fn identify(tool: &Tool) -> Option<Family> {
    let name = tool.program_name();
    let msvc_style = name == "cl" || name.starts_with("clang-cl");
    let mut probe = tool.command();
    if !msvc_style {
        probe.arg("--version");
    }
    let output = probe.stdin(Stdio::null()).output();
    match output {
        Err(e) if e.kind() == std::io::ErrorKind::NotFound => None,
        _ if msvc_style && name == "cl" => Some(Family::Msvc),
        _ if msvc_style => Some(Family::ClangCl),
        Ok(output)
            if crate::position(&String::from_utf8_lossy(&output.stdout), "clang").is_some() =>
        {
            Some(Family::Clang)
        }
        _ => Some(Family::Gcc),
    }
}
