//! Compiles the C++ core in `core/` into a static library that the proc macro links.
//!
//! This script runs at opt-level 0 in users' builds, so it stays small and uses only std: every
//! translation unit is compiled by its own compiler process, several at a time, then archived.

use std::collections::VecDeque;
use std::env;
use std::ffi::OsString;
use std::fs;
use std::io;
use std::path::{Path, PathBuf};
use std::process::{self, Child, Command, Stdio};
use std::thread;

/// The core is small and runs once per derive use; -O2 keeps it quick without slowing the build.
const OPT_LEVEL: &str = "-O2";
const LIBRARY: &str = "plome_core";

fn main() {
    let core_dir = Path::new("core");
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    let cxx = Tool::from_env("CXX", "c++", "a C++17 compiler: install g++ or clang++");
    let ar = Tool::from_env("AR", "ar", "an archiver: install binutils");
    let extra_flags = env::var("CXXFLAGS").unwrap_or_default();

    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed={}", core_dir.display());
    for var in ["CXX", "AR", "CXXFLAGS"] {
        println!("cargo:rerun-if-env-changed={var}");
    }

    let sources = core_sources(core_dir);
    let mut objects = Vec::with_capacity(sources.len());
    let mut running = VecDeque::new();
    let jobs = thread::available_parallelism().map_or(1, |n| n.get());
    for source in &sources {
        if running.len() == jobs {
            finish(running.pop_front().unwrap());
        }
        let object = out_dir
            .join(source.file_stem().unwrap())
            .with_extension("o");
        let mut command = Command::new(&cxx.program);
        command
            .args(["-std=c++17", "-fPIC", OPT_LEVEL, "-Wall", "-Wextra"])
            .args(extra_flags.split_whitespace())
            .arg("-c")
            .arg(source)
            .arg("-o")
            .arg(&object);
        running.push_back((source.clone(), cxx.spawn(command)));
        objects.push(object);
    }
    running.into_iter().for_each(finish);

    // A stale archive could keep objects of removed sources, so it is written afresh.
    let archive = out_dir.join(format!("lib{LIBRARY}.a"));
    let _ = fs::remove_file(&archive);
    let mut command = Command::new(&ar.program);
    command.arg("crs").arg(&archive).args(&objects);
    finish((archive, ar.spawn(command)));

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static={LIBRARY}");
    println!("cargo:rustc-link-lib=stdc++");
}

/// Lists the `.cc` files of the core in a fixed order and asks for a rerun when any file in
/// the directory changes, headers included.
fn core_sources(core_dir: &Path) -> Vec<PathBuf> {
    let entries = fs::read_dir(core_dir)
        .unwrap_or_else(|e| fail(&format!("cannot read {}: {e}", core_dir.display())));
    let mut sources = Vec::new();
    for entry in entries {
        let path = entry
            .unwrap_or_else(|e| fail(&format!("cannot read {}: {e}", core_dir.display())))
            .path();
        println!("cargo:rerun-if-changed={}", path.display());
        if path.extension().is_some_and(|ext| ext == "cc") {
            sources.push(path);
        }
    }
    sources.sort();
    sources
}

/// An external program of the build, chosen by an environment variable.
struct Tool {
    program: OsString,
    var: &'static str,
    /// What is missing when the program cannot be found, with the way to get it.
    needs: &'static str,
}

impl Tool {
    fn from_env(var: &'static str, default: &str, needs: &'static str) -> Tool {
        let program = env::var_os(var)
            .filter(|v| !v.is_empty())
            .unwrap_or_else(|| default.into());
        Tool {
            program,
            var,
            needs,
        }
    }

    fn spawn(&self, mut command: Command) -> Child {
        command.stdout(Stdio::null()).stderr(Stdio::piped());
        let program = self.program.to_string_lossy();
        match command.spawn() {
            Ok(child) => child,
            Err(e) if e.kind() == io::ErrorKind::NotFound => fail(&format!(
                "plome-derive needs {}, or set {} to one (`{program}` was not found)",
                self.needs, self.var
            )),
            Err(e) => fail(&format!("cannot start `{program}`: {e}")),
        }
    }
}

/// Waits for one tool run: its diagnostics become cargo warnings on success and the error
/// output on failure.
fn finish((target, child): (PathBuf, Child)) {
    let output = child
        .wait_with_output()
        .unwrap_or_else(|e| fail(&format!("waiting for the C++ build: {e}")));
    let stderr = String::from_utf8_lossy(&output.stderr);
    if !output.status.success() {
        eprint!("{stderr}");
        fail(&format!(
            "building {} failed ({})",
            target.display(),
            output.status
        ));
    }
    for line in stderr.lines().filter(|line| !line.trim().is_empty()) {
        println!("cargo:warning={line}");
    }
}

fn fail(message: &str) -> ! {
    eprintln!("error: {message}");
    process::exit(1);
}
