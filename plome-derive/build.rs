//! Compiles the C++ core in `core/` into a static library that the proc macro links.
//!
//! Every user's cold build pays for this script and for what it compiles, so both stay small:
//! the core is compiled as one or two unity translation units (all `core/*.cc` included into
//! one file, or split into two of about equal size that the two jobs of a build compile side by
//! side), and the script itself uses only std.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{self, Child, Command, Stdio};

/// Measured with bench/run.sh and cpp/bench: -O1 expands an item nearly as fast as -O2 and
/// compiles in about two thirds of the time.
const OPT_LEVEL: &str = "-O1";
const LIBRARY: &str = "plome_core";

fn main() {
    let manifest_dir = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets it"));
    let core_dir = manifest_dir.join("core");
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed=core");
    println!("cargo:rerun-if-env-changed=CXX");
    println!("cargo:rerun-if-env-changed=AR");
    println!("cargo:rerun-if-env-changed=CXXFLAGS");

    let sources = core_sources(&core_dir);
    // Two units keep two jobs busy; with one job, one unit is faster than two.
    let jobs: usize = env::var("NUM_JOBS").ok().and_then(|n| n.parse().ok()).unwrap_or(1);
    let units = split_evenly(sources, if jobs >= 2 { 2 } else { 1 });

    let cxx = tool("CXX", "c++");
    let extra_flags = env::var("CXXFLAGS").unwrap_or_default();
    let mut objects = Vec::new();
    let mut running = Vec::new();
    for (i, unit) in units.iter().enumerate() {
        let unity = out_dir.join(format!("{LIBRARY}_{i}.cc"));
        let mut text = String::from("// Written by build.rs: one translation unit of the core.\n");
        for source in unit {
            text.push_str(&format!("#include \"{}\"\n", source.display()));
        }
        write_if_changed(&unity, &text);
        let object = unity.with_extension("o");
        let mut command = Command::new(&cxx);
        command.args(["-std=c++17", "-fPIC", OPT_LEVEL, "-Wall", "-Wextra", "-c"]);
        command.args(extra_flags.split_whitespace());
        command.arg(&unity).arg("-o").arg(&object);
        running.push((unity, spawn(command, &cxx, "CXX", "a C++17 compiler: install g++ or clang++")));
        objects.push(object);
    }
    for (unity, child) in running {
        finish(&unity, child);
    }

    // A stale archive could keep objects that are gone, so it is written afresh.
    let archive = out_dir.join(format!("lib{LIBRARY}.a"));
    let _ = fs::remove_file(&archive);
    let ar = tool("AR", "ar");
    let mut command = Command::new(&ar);
    command.arg("crs").arg(&archive).args(&objects);
    finish(&archive, spawn(command, &ar, "AR", "an archiver: install binutils"));

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static={LIBRARY}");
    println!("cargo:rustc-link-lib=stdc++");
}

/// The `.cc` files of the core with their sizes, in name order.
fn core_sources(core_dir: &Path) -> Vec<(PathBuf, u64)> {
    let entries = fs::read_dir(core_dir)
        .unwrap_or_else(|e| fail(&format!("cannot read {}: {e}", core_dir.display())));
    let mut sources = Vec::new();
    for entry in entries.flatten() {
        let path = entry.path();
        if path.extension().is_some_and(|ext| ext == "cc") {
            let size = entry.metadata().map(|m| m.len()).unwrap_or(0);
            sources.push((path, size));
        }
    }
    sources.sort();
    sources
}

/// Deals the sources, largest first, to whichever unit is smallest so far; each unit keeps
/// name order, so that the split only changes when the sources do.
fn split_evenly(mut sources: Vec<(PathBuf, u64)>, count: usize) -> Vec<Vec<PathBuf>> {
    sources.sort_by(|a, b| b.1.cmp(&a.1).then(a.0.cmp(&b.0)));
    let mut units: Vec<(u64, Vec<PathBuf>)> = vec![(0, Vec::new()); count];
    for (path, size) in sources {
        let smallest = (0..count).min_by_key(|&i| units[i].0).unwrap_or(0);
        units[smallest].0 += size;
        units[smallest].1.push(path);
    }
    units
        .into_iter()
        .map(|(_, mut paths)| {
            paths.sort();
            paths
        })
        .filter(|paths| !paths.is_empty())
        .collect()
}

/// Rewriting an unchanged file would make the next build think the unit changed.
fn write_if_changed(path: &Path, text: &str) {
    if fs::read_to_string(path).ok().as_deref() != Some(text) {
        fs::write(path, text)
            .unwrap_or_else(|e| fail(&format!("cannot write {}: {e}", path.display())));
    }
}

/// The program named by the environment variable, or the default.
fn tool(var: &str, default: &str) -> String {
    env::var(var)
        .ok()
        .filter(|v| !v.is_empty())
        .unwrap_or_else(|| default.to_string())
}

fn spawn(mut command: Command, program: &str, var: &str, needs: &str) -> Child {
    command.stdout(Stdio::null()).stderr(Stdio::piped());
    match command.spawn() {
        Ok(child) => child,
        Err(e) if e.kind() == std::io::ErrorKind::NotFound => fail(&format!(
            "plome-derive needs {needs}, or set {var} to one (`{program}` was not found)"
        )),
        Err(e) => fail(&format!("cannot start `{program}`: {e}")),
    }
}

/// Waits for one tool run: its diagnostics become cargo warnings on success and the error
/// output on failure.
fn finish(target: &Path, child: Child) {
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
