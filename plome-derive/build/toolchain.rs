//! Which C++ compiler and archiver build the core, and with which arguments.
//!
//! The tools are found by the convention Rust build scripts follow for C and C++: the most
//! specific environment variable first (`CXX_<target>`, `CXX_<target with _>`, `HOST_CXX` or
//! `TARGET_CXX`, then `CXX`; the same for `CXXFLAGS` and `AR`), then the platform's default. A
//! value may carry arguments (`ccache g++`, `g++ -m64`). The proc macro runs inside the compiler,
//! so it is always built for the host: `TARGET` is the host here even in a cross build, and
//! `HOST_CXX` is the variable that names the host's compiler then.

use crate::{cat, fail, is_blank, msvc, position, rerun_var, spawn, wait};
use std::path::Path;

/// The core's folders, one a layer of the pipeline: its files include headers by name alone.
const CORE_LAYERS: &[&str] = &["base", "syntax", "parse", "analysis", "output", "boundary"];

/// A program with the arguments that come before ours, and the variable it came from.
pub struct Tool {
    pub program: &'static str,
    pub args: Vec<&'static str>,
    /// The variable that named it, or the one to set when it is the platform's default.
    pub var: &'static str,
    /// The `INCLUDE` and `PATH` a discovered Visual Studio's tools run with, or empty.
    pub include: &'static str,
    pub path: &'static str,
}

impl Tool {
    pub fn named(program: &'static str, var: &'static str) -> Tool {
        Tool {
            program,
            args: Vec::new(),
            var,
            include: "",
            path: "",
        }
    }

    fn parse(value: &'static str, var: &'static str) -> Tool {
        let mut tool = Tool::named(value, var);
        // A path with spaces (`C:\Program Files\...\cl.exe`) is one program.
        if !Path::new(value).is_file() {
            tool.args = words(value);
            tool.program = tool.args.remove(0);
        }
        tool
    }

    /// The file name of the program itself, past a launcher such as `ccache`, lower case and
    /// without `.exe`.
    fn program_name(&self) -> &'static str {
        let name = file_stem(self.program);
        let launcher = matches!(name, "ccache" | "sccache" | "distcc" | "icecc");
        if launcher && !self.args.is_empty() {
            return file_stem(self.args[0]);
        }
        name
    }

    pub fn describe(&self) -> &'static str {
        let mut text = String::from(self.program);
        for arg in &self.args {
            text.push(' ');
            text.push_str(arg);
        }
        text.leak()
    }
}

/// The words of a variable's value; lookup skips blank values, so there is one at least.
fn words(value: &'static str) -> Vec<&'static str> {
    let bytes = value.as_bytes();
    let mut words = Vec::new();
    let mut at = 0;
    while at < bytes.len() {
        let start = at;
        while at < bytes.len() && !bytes[at].is_ascii_whitespace() {
            at += 1;
        }
        if at > start {
            words.push(&value[start..at]);
        }
        at += 1;
    }
    if words.is_empty() {
        words.push("");
    }
    words
}

fn file_stem(path: &str) -> &'static str {
    let bytes = path.as_bytes();
    let mut start = bytes.len();
    while start > 0 && bytes[start - 1] != b'/' && bytes[start - 1] != b'\\' {
        start -= 1;
    }
    let name = path[start..].to_ascii_lowercase().leak();
    match name.strip_suffix(".exe") {
        Some(stem) => stem,
        None => name,
    }
}

/// A compiler, and the librarian found beside it when it is a discovered Visual Studio's.
pub type Found = (Tool, Option<Tool>);

/// The kinds of compiler driver the core's flags are written for. Each takes only the flags
/// it knows: the GCC-style drivers share a syntax but not their cost at a given level. (Not
/// `Copy`: a derived trait makes the compiler check it against every implementation in std,
/// 3% of the script's compile.)
pub enum Family {
    Gcc,
    Clang,
    Msvc,
    ClangCl,
}

impl Family {
    pub fn is_msvc_style(&self) -> bool {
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
    fn optimisation(&self) -> &'static str {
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
    fn language(&self) -> &'static [&'static str] {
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
    pub target: &'static str,
    pub host: &'static str,
    pub os: &'static str,
    pub env: &'static str,
    pub arch: &'static str,
    pub pointer_width: &'static str,
    pub big_endian: bool,
    crt_static: bool,
}

impl Platform {
    fn from_cargo() -> Platform {
        let features = cat(&[",", target_cfg("FEATURE"), ","]);
        Platform {
            target: crate::cargo_var("TARGET"),
            host: crate::cargo_var("HOST"),
            os: target_cfg("OS"),
            env: target_cfg("ENV"),
            arch: target_cfg("ARCH"),
            pointer_width: target_cfg("POINTER_WIDTH"),
            big_endian: target_cfg("ENDIAN") == "big",
            crt_static: position(features, ",crt-static,").is_some(),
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

    /// What to install, said as this platform's users would do it: a compiler, or else an
    /// archiver.
    fn install_hint(&self, compiler: bool) -> &'static str {
        match (compiler, self.os, self.is_msvc()) {
            (_, "windows", true) => "install the Visual Studio Build Tools with the C++ workload",
            (true, "windows", false) => {
                "install MinGW-w64's g++ (MSYS2: `pacman -S mingw-w64-x86_64-gcc`)"
            }
            (false, "windows", false) => {
                "install MinGW-w64's binutils (MSYS2: `pacman -S mingw-w64-x86_64-binutils`)"
            }
            (_, "macos" | "ios", _) => "install the Xcode command line tools (`xcode-select --install`)",
            (true, "freebsd" | "dragonfly", _) => "install a C++ compiler (`pkg install llvm`)",
            (false, "freebsd" | "dragonfly", _) => "install an archiver (`pkg install binutils`)",
            (true, "openbsd" | "netbsd", _) => "install a C++ compiler (`pkg_add g++` or `pkgin install gcc`)",
            (false, "openbsd" | "netbsd", _) => "install an archiver (`pkg_add binutils`)",
            (true, _, _) => {
                "install clang++ or g++ (Debian and Ubuntu: `apt-get install clang`, Fedora: `dnf install clang`)"
            }
            (false, _, _) => {
                "install binutils (Debian and Ubuntu: `apt-get install binutils`, Fedora: `dnf install binutils`)"
            }
        }
    }
}

fn target_cfg(name: &str) -> &'static str {
    crate::var(cat(&["CARGO_CFG_TARGET_", name])).unwrap_or_default()
}

/// The compiler that builds the core, how it is called, and the archiver that bundles it.
pub struct Toolchain {
    pub compiler: Tool,
    pub family: Family,
    flags: Vec<&'static str>,
    /// The variable the extra flags came from, or empty.
    flags_var: &'static str,
    /// Whether a variable named the compiler.
    compiler_set: bool,
    /// Whether the compiler is the default clang++, not yet known to compile the core.
    clang_on_trial: bool,
    pub archiver: Tool,
    pub platform: Platform,
}

impl Toolchain {
    pub fn find() -> Toolchain {
        let platform = Platform::from_cargo();
        let (flags, flags_var) = lookup("CXXFLAGS", &platform);
        let mut tools = Toolchain {
            compiler: Tool::named("", "CXX"),
            family: Family::Gcc,
            flags: Vec::new(),
            flags_var,
            compiler_set: false,
            clang_on_trial: false,
            archiver: Tool::named("", "AR"),
            platform,
        };
        if !flags.is_empty() {
            tools.flags = words(flags);
        }
        let found_archiver = tools.find_compiler();
        let (archiver, var) = lookup("AR", &tools.platform);
        tools.archiver = if !archiver.is_empty() {
            Tool::parse(archiver, var)
        } else if let Some(archiver) = found_archiver {
            archiver
        } else {
            tools.default_archiver()
        };
        tools
    }

    /// The variable named, else on MSVC a developer prompt's `cl.exe`, a discovered Visual
    /// Studio, then `clang-cl`; on Windows GNU MinGW's `c++` or `g++` before a `clang++`, which
    /// there is often LLVM's own, made for MSVC's headers; elsewhere clang++ when it compiles the
    /// core, else `c++` (GCC on most Linux systems, Clang on macOS and FreeBSD), else `g++`.
    /// clang++ first because it compiles the core in 1.3 billion instructions where g++ takes
    /// 3.0. Whether it compiles the core is known only once it has (`fall_back`): a clang++ that
    /// cannot find or read a C++ library's headers (a known distribution problem) fails there
    /// at the first include, where a probe compile first would cost every other build 0.06
    /// billion instructions. Returns the archiver found with the compiler, for a discovered
    /// Visual Studio.
    fn find_compiler(&mut self) -> Option<Tool> {
        let (value, var) = lookup("CXX", &self.platform);
        if !value.is_empty() {
            self.compiler = Tool::parse(value, var);
            self.compiler_set = true;
            match identify(&self.compiler) {
                Some(family) => self.family = family,
                None => fail(self.missing_compiler()),
            }
            return None;
        }
        let (defaults, tried): (&[&'static str], &'static str) = if self.platform.is_msvc() {
            if let Some((compiler, archiver)) = msvc::find(&self.platform) {
                self.compiler = compiler;
                self.family = Family::Msvc;
                return archiver;
            }
            (&["clang-cl"], "cl.exe`, `clang-cl")
        } else if self.platform.os == "windows" {
            (&["c++", "g++", "clang++"], "c++`, `g++`, `clang++")
        } else {
            self.compiler = Tool::named("clang++", "CXX");
            self.family = Family::Clang;
            self.clang_on_trial = true;
            return None;
        };
        self.take_default(defaults, tried);
        None
    }

    /// After the compiler failed on the core or was missing: true when it was the clang++ on
    /// trial, which then gives way to `c++`, else `g++`, as if it had never been there.
    pub fn fall_back(&mut self) -> bool {
        if !self.clang_on_trial {
            return false;
        }
        self.clang_on_trial = false;
        self.take_default(&["c++", "g++"], "clang++`, `c++`, `g++");
        true
    }

    /// The first of `defaults` that answers `--version`, else the build fails naming `tried`.
    fn take_default(&mut self, defaults: &[&'static str], tried: &'static str) {
        for name in defaults {
            self.compiler = Tool::named(name, "CXX");
            if let Some(family) = identify(&self.compiler) {
                self.family = family;
                return;
            }
        }
        self.compiler = Tool::named(tried, "CXX");
        fail(self.missing_compiler())
    }

    /// The flags of a GCC-style driver, before the files it is given.
    fn gnu_args(&self) -> Vec<&'static str> {
        let mut args = Vec::new();
        args.push(self.family.optimisation());
        args.extend_from_slice(self.family.language());
        // Code for Windows is position independent anyway, and MinGW warns about the flag.
        // Unwind tables are left out where nothing reads them: no exception or Rust panic
        // crosses the core (it calls nothing outside itself), and longjmp restores registers
        // without unwinding, as it does not on Windows. They cost 2-3% of the core's compile.
        if self.platform.os != "windows" {
            args.extend_from_slice(&["-fPIC", "-fno-asynchronous-unwind-tables"]);
        }
        args.extend_from_slice(&self.flags);
        args
    }

    /// The arguments that compile one unity unit of the crate in `crate_dir` into one object,
    /// with the core's folders on the include path.
    pub fn compile(
        &self,
        crate_dir: &str,
        source: &'static str,
        object: &'static str,
    ) -> Vec<&'static str> {
        if !self.family.is_msvc_style() {
            let mut args = self.gnu_args();
            for layer in CORE_LAYERS {
                args.push(cat(&["-I", crate_dir, "/core/", layer]));
            }
            args.extend_from_slice(&["-c", source, "-o", object]);
            return args;
        }
        let mut args = Vec::new();
        args.push(self.family.optimisation());
        args.extend_from_slice(self.family.language());
        // The C runtime the objects ask for has to be the one Rust links.
        args.push(if self.platform.crt_static {
            "/MT"
        } else {
            "/MD"
        });
        args.extend_from_slice(&self.flags);
        for layer in CORE_LAYERS {
            args.push(cat(&["/I", crate_dir, "/core/", layer]));
        }
        args.extend_from_slice(&["/c", source, cat(&["/Fo", object])]);
        args
    }

    pub fn object_suffix(&self) -> &'static str {
        if self.family.is_msvc_style() {
            ".obj"
        } else {
            ".o"
        }
    }

    /// The file that `cargo:rustc-link-lib=static=plome_core` makes the linker look for.
    pub fn archive_name(&self) -> &'static str {
        if self.platform.is_msvc() {
            "plome_core.lib"
        } else {
            "libplome_core.a"
        }
    }

    /// The arguments that bundle the objects into `archive`, written afresh; for an `ar`, with
    /// `--target=<elf>` first when `elf` names the objects' ELF format.
    pub fn archive(
        &self,
        archive: &'static str,
        objects: &[&'static str],
        elf: &str,
    ) -> Vec<&'static str> {
        let name = self.archiver.program_name();
        let mut args = Vec::new();
        if name == "lib" || name.starts_with("llvm-lib") {
            args.extend_from_slice(&["/nologo", cat(&["/OUT:", archive])]);
        } else {
            if !elf.is_empty() && !self.asks_for_lto() {
                args.push(cat(&["--target=", elf]));
            }
            args.extend_from_slice(&["crs", archive]);
        }
        args.extend_from_slice(objects);
        args
    }

    /// Whether the compile line asks for link-time optimisation. GCC's objects then hold its
    /// intermediate code, ELF all the same, whose symbols only the archiver's plugin can list in
    /// the archive's index: told the format, GNU ar would write an index without them.
    fn asks_for_lto(&self) -> bool {
        has_lto(&self.flags) || has_lto(&self.compiler.args)
    }

    fn default_archiver(&self) -> Tool {
        if !self.platform.is_msvc() {
            return Tool::named("ar", "AR");
        }
        // clang-cl users often have LLVM's librarian and not Microsoft's; lib.exe prints its
        // banner and stops when given nothing to do.
        let lib = Tool::named("lib.exe", "AR");
        match spawn(&lib, &[]) {
            Some(child) => {
                wait(child);
                lib
            }
            None => Tool::named("llvm-lib", "AR"),
        }
    }

    /// The sentence for a compiler that could not be started, or for none of the defaults.
    pub fn missing_compiler(&self) -> &'static str {
        cat(&[
            self.missing(&self.compiler, true),
            "; without one, `plome` builds without the derive (`default-features = false`, \
             `features = [\"std\"]` to keep std), and a type is then made `Plomeable` by \
             hand, or the owner holds std types only",
        ])
    }

    /// The sentence for an archiver that could not be started.
    pub fn missing_archiver(&self) -> &'static str {
        self.missing(&self.archiver, false)
    }

    /// What is missing, the variable to set and what to install.
    fn missing(&self, tool: &Tool, compiler: bool) -> &'static str {
        cat(&[
            "plome-derive needs ",
            if compiler {
                "a C++17 compiler"
            } else {
                "an archiver"
            },
            " and `",
            tool.describe(),
            "` was not found: set ",
            tool.var,
            " to one, or ",
            self.platform.install_hint(compiler),
        ])
    }

    /// The sentence for a compiler that does not take C++17.
    pub fn not_cxx17(&self) -> &'static str {
        cat(&[
            "plome-derive needs a C++17 compiler and `",
            self.compiler.describe(),
            "` is not one: set ",
            self.compiler.var,
            " to one, or ",
            self.platform.install_hint(true),
        ])
    }

    /// The sentence for a compiler that made code for another machine than the one rustc,
    /// and so the proc macro, runs on: the variables to set, for the compiler or its flags,
    /// whichever the user chose.
    pub fn wrong_machine(&self, made: &str) -> &'static str {
        let (kind, host) = (self.platform.kind(), self.platform.target);
        let flags_set = !self.flags_var.is_empty();
        let mut compiler_from = "";
        let mut compiler_advice = "";
        if self.compiler_set {
            compiler_from = cat(&[" (from ", self.compiler.var, ")"]);
        }
        if self.compiler_set || !flags_set {
            compiler_advice = cat(&[
                kind,
                "_CXX or CXX_",
                host,
                " to a compiler for this machine",
            ]);
        }
        let mut flags_from = "";
        let mut flags_advice = "";
        if flags_set {
            let mut joined = String::new();
            for flag in &self.flags {
                if !joined.is_empty() {
                    joined.push(' ');
                }
                joined.push_str(flag);
            }
            flags_from = cat(&[" with `", &joined, "` (from ", self.flags_var, ")"]);
            let and = if compiler_advice.is_empty() {
                ""
            } else {
                ", and "
            };
            flags_advice = cat(&[
                and,
                kind,
                "_CXXFLAGS or CXXFLAGS_",
                host,
                " to flags for it",
            ]);
        }
        cat(&[
            "plome-derive runs inside rustc on this ",
            host,
            " machine, but `",
            self.compiler.describe(),
            "`",
            compiler_from,
            flags_from,
            " makes code for ",
            made,
            ": set ",
            compiler_advice,
            flags_advice,
        ])
    }
}

/// The value of the most specific variable set for `base`, or empty, and the variable's name.
/// Every variable looked at is one whose change reruns the build script.
fn lookup(base: &str, platform: &Platform) -> (&'static str, &'static str) {
    let mut underscored = String::new();
    for byte in platform.target.bytes() {
        underscored.push(if byte == b'-' { '_' } else { char::from(byte) });
    }
    let names = [
        cat(&[base, "_", platform.target]),
        cat(&[base, "_", &underscored]),
        cat(&[platform.kind(), "_", base]),
        cat(&[base]),
    ];
    let mut found = ("", "");
    for name in &names {
        let name = *name;
        if let Some(value) = rerun_var(name) {
            if found.0.is_empty() && !is_blank(value) {
                found = (value, name);
            }
        }
    }
    found
}

/// The family of an installed compiler, or `None` when it cannot be started. cl's drivers are
/// known by name; a GCC-style driver says what it is when asked (`c++` is GCC on most Linux
/// systems and Clang on macOS and FreeBSD, and macOS's `g++` is Clang too).
pub fn identify(tool: &Tool) -> Option<Family> {
    let name = tool.program_name();
    let msvc_style = name == "cl" || name.starts_with("clang-cl");
    let args: &[&str] = if msvc_style { &[] } else { &["--version"] };
    let output = wait(spawn(tool, args)?);
    if name == "cl" {
        Some(Family::Msvc)
    } else if msvc_style {
        Some(Family::ClangCl)
    } else if position(&String::from_utf8_lossy(&output.stdout), "clang").is_some() {
        Some(Family::Clang)
    } else {
        Some(Family::Gcc)
    }
}

/// Whether one of the arguments turns on link-time optimisation (`-flto`, `-flto=auto`).
fn has_lto(args: &[&str]) -> bool {
    for arg in args {
        if position(arg, "-flto") == Some(0) {
            return true;
        }
    }
    false
}
