//! Which C++ compiler and archiver build the core, and with which arguments.
//!
//! The tools are found by the convention Rust build scripts follow for C and C++: the most
//! specific environment variable first (`CXX_<target>`, `CXX_<target with _>`, `HOST_CXX` or
//! `TARGET_CXX`, then `CXX`; the same for `CXXFLAGS` and `AR`), then the platform's default. A
//! value may carry arguments (`ccache g++`, `g++ -m64`). The proc macro runs inside the compiler,
//! so it is always built for the host: `TARGET` is the host here even in a cross build, and
//! `HOST_CXX` is the variable that names the host's compiler then.

use crate::fail;
use crate::platform::{Needed, Platform};
use std::env;
use std::path::Path;
use std::process::{Command, Stdio};

/// A program with the arguments that come before ours, and the variable it came from.
pub struct Tool {
    pub program: String,
    pub args: Vec<String>,
    /// The variable that named it, or the one to set when it is the platform's default.
    pub var: String,
}

impl Tool {
    fn parse(value: &str, var: String) -> Tool {
        // A path with spaces (`C:\Program Files\...\cl.exe`) is one program.
        if Path::new(value).is_file() {
            return Tool {
                program: value.to_string(),
                args: Vec::new(),
                var,
            };
        }
        let mut words = value.split_whitespace().map(str::to_string);
        let program = words.next().unwrap_or_default();
        Tool {
            program,
            args: words.collect(),
            var,
        }
    }

    pub fn command(&self) -> Command {
        let mut command = Command::new(&self.program);
        command.args(&self.args);
        command
    }

    /// The file name of the program itself, past a launcher such as `ccache`, without `.exe`.
    fn program_name(&self) -> String {
        let stem = |path: &str| {
            let name = Path::new(path)
                .file_name()
                .map_or(path.into(), |n| n.to_string_lossy());
            let name = name.to_ascii_lowercase();
            name.strip_suffix(".exe")
                .map_or(name.clone(), str::to_string)
        };
        let first = stem(&self.program);
        match self.args.first() {
            Some(next) if LAUNCHERS.contains(&first.as_str()) => stem(next),
            _ => first,
        }
    }

    pub fn describe(&self) -> String {
        let mut text = self.program.clone();
        for arg in &self.args {
            text.push(' ');
            text.push_str(arg);
        }
        text
    }
}

const LAUNCHERS: [&str; 4] = ["ccache", "sccache", "distcc", "icecc"];

/// The kinds of compiler driver the core's flags are written for. Each takes only the flags
/// it knows: the GCC-style drivers share a syntax but not their cost at a given level.
#[derive(Clone, Copy, PartialEq, Debug)]
pub enum Family {
    Gcc,
    Clang,
    Msvc,
    ClangCl,
}

impl Family {
    fn is_msvc_style(self) -> bool {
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

    /// The language and warnings, in the family's own syntax, and the two features of C++ the
    /// core does without so that it needs no C++ runtime: exceptions (off in cl unless /EH
    /// asks for them; its headers are told so) and RTTI.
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
            &[
                "-std=c++17",
                "-Wall",
                "-Wextra",
                "-fno-exceptions",
                "-fno-rtti",
            ]
        }
    }

    pub fn object_name(self, stem: &str) -> String {
        if self.is_msvc_style() {
            format!("{stem}.obj")
        } else {
            format!("{stem}.o")
        }
    }
}

/// The compiler that builds the core, how it is called, and the archiver that bundles it.
pub struct Toolchain {
    pub compiler: Tool,
    pub family: Family,
    extra_flags: Vec<String>,
    pub archiver: Tool,
    pub platform: Platform,
}

impl Toolchain {
    pub fn find(platform: Platform) -> Toolchain {
        let (compiler, family) = find_compiler(&platform);
        let extra_flags = match lookup("CXXFLAGS", &platform) {
            Some((value, _)) => value.split_whitespace().map(str::to_string).collect(),
            None => Vec::new(),
        };
        let archiver = match lookup("AR", &platform) {
            Some((value, var)) => Tool::parse(&value, var),
            None => default_archiver(&platform),
        };
        Toolchain {
            compiler,
            family,
            extra_flags,
            archiver,
            platform,
        }
    }

    /// The command that compiles one unity unit into one object.
    pub fn compile(&self, source: &str, object: &str) -> Command {
        let mut command = self.compiler.command();
        match self.family {
            Family::Gcc | Family::Clang => {
                command
                    .arg(self.family.optimisation())
                    .args(self.family.language());
                // Code for Windows is position independent anyway, and MinGW warns about the flag.
                if !self.platform.is_windows() {
                    command.arg("-fPIC");
                }
                command.args(&self.extra_flags);
                command.args(["-c", source, "-o", object]);
            }
            Family::Msvc | Family::ClangCl => {
                // The C runtime the objects ask for has to be the one Rust links.
                let runtime = if self.platform.crt_static {
                    "/MT"
                } else {
                    "/MD"
                };
                command
                    .arg(self.family.optimisation())
                    .args(self.family.language());
                command.arg(runtime).args(&self.extra_flags);
                command.args(["/c", source]);
                command.arg(format!("/Fo{object}"));
            }
        }
        command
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

    /// The sentence for a compiler that could not be started.
    pub fn missing_compiler(&self) -> String {
        missing(&self.platform, &self.compiler, Needed::Compiler)
    }

    /// The sentence for an archiver that could not be started.
    pub fn missing_archiver(&self) -> String {
        missing(&self.platform, &self.archiver, Needed::Archiver)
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
}

/// The value of the most specific variable set for `base`, and its name. Every variable looked
/// at is one whose change reruns the build script.
fn lookup(base: &str, platform: &Platform) -> Option<(String, String)> {
    let kind = if platform.target == platform.host {
        "HOST"
    } else {
        "TARGET"
    };
    let names = [
        format!("{base}_{}", platform.target),
        format!("{base}_{}", platform.target.replace('-', "_")),
        format!("{kind}_{base}"),
        base.to_string(),
    ];
    let mut found = None;
    for name in names {
        println!("cargo:rerun-if-env-changed={name}");
        if found.is_none() {
            if let Ok(value) = env::var(&name) {
                if !value.trim().is_empty() {
                    found = Some((value, name));
                }
            }
        }
    }
    found
}

fn find_compiler(platform: &Platform) -> (Tool, Family) {
    if let Some((value, var)) = lookup("CXX", platform) {
        let tool = Tool::parse(&value, var);
        return match identify(&tool) {
            Some(family) => (tool, family),
            None => fail(&missing(platform, &tool, Needed::Compiler)),
        };
    }
    let defaults: &[&str] = if platform.is_msvc() {
        &["cl.exe", "clang-cl"]
    } else {
        &["c++", "clang++", "g++"]
    };
    for name in defaults {
        let tool = Tool {
            program: name.to_string(),
            args: Vec::new(),
            var: "CXX".to_string(),
        };
        if let Some(family) = identify(&tool) {
            return (tool, family);
        }
    }
    let tried = Tool {
        program: defaults.join("`, `"),
        args: Vec::new(),
        var: "CXX".to_string(),
    };
    fail(&missing(platform, &tried, Needed::Compiler))
}

/// One sentence: what is missing, the variable to set and what to install.
fn missing(platform: &Platform, tool: &Tool, needed: Needed) -> String {
    let what = match needed {
        Needed::Compiler => "a C++17 compiler",
        Needed::Archiver => "an archiver",
    };
    format!(
        "plome-derive needs {what} and `{}` was not found: set {} to one, or {}",
        tool.describe(),
        tool.var,
        platform.install_hint(needed)
    )
}

/// The family of an installed compiler, or `None` when it cannot be started. cl's drivers are
/// known by name; a GCC-style driver says what it is when asked (`c++` is GCC on most Linux
/// systems and Clang on macOS and FreeBSD, and macOS's `g++` is Clang too).
fn identify(tool: &Tool) -> Option<Family> {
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
        Ok(output) if String::from_utf8_lossy(&output.stdout).contains("clang") => {
            Some(Family::Clang)
        }
        _ => Some(Family::Gcc),
    }
}

fn default_archiver(platform: &Platform) -> Tool {
    // clang-cl users often have LLVM's librarian and not Microsoft's.
    let (first, fallback) = if platform.is_msvc() {
        ("lib.exe", Some("llvm-lib"))
    } else {
        ("ar", None)
    };
    let mut chosen = first;
    if let Some(fallback) = fallback {
        // lib.exe prints its banner and stops when given nothing to do.
        let probe = Command::new(first)
            .stdout(Stdio::null())
            .stderr(Stdio::null())
            .status();
        if matches!(probe, Err(ref e) if e.kind() == std::io::ErrorKind::NotFound) {
            chosen = fallback;
        }
    }
    Tool {
        program: chosen.to_string(),
        args: Vec::new(),
        var: "AR".to_string(),
    }
}
