//! Compiles the C++ core in `core/` into a static library that the proc macro links.
//!
//! Every user's cold build pays for this script and for what it compiles, so both stay small:
//! the core is compiled as one or two unity translation units (all `core/*.cc` included into
//! one file, or split into two of about equal size that the two jobs of a build compile side by
//! side), and the script itself is plain loops over std, with few generic instantiations for
//! the compiler to make.

use std::env;
use std::fs;
use std::path::Path;
use std::process::{self, Child, Command, Stdio};

/// Measured in instructions (callgrind, g++ 12): against -O1, -O2 makes compiling the core cost
/// half as much again for a core a tenth faster; -O0 saves a fifth of the compile and runs the
/// core six times slower, which every derive call would pay.
const OPT_LEVEL: &str = "-O1";
const LIBRARY: &str = "plome_core";

fn main() {
    let manifest_dir = env::var("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR");
    let out_dir = env::var("OUT_DIR").expect("cargo sets OUT_DIR");
    let core_dir = Path::new(&manifest_dir).join("core");
    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed=core");
    println!("cargo:rerun-if-env-changed=CXX");
    println!("cargo:rerun-if-env-changed=AR");
    println!("cargo:rerun-if-env-changed=CXXFLAGS");

    // Two units keep two jobs busy; with one job, one unit is faster than two.
    let two_jobs = match env::var("NUM_JOBS") {
        Ok(jobs) => jobs != "1",
        Err(_) => false,
    };
    let units = split_sources(&core_dir, if two_jobs { 2 } else { 1 });

    let cxx = tool("CXX", "c++");
    let extra_flags = env::var("CXXFLAGS").unwrap_or_default();
    let mut running = Vec::new();
    let mut objects = Vec::new();
    for (i, unit) in units.iter().enumerate() {
        let unity = format!("{out_dir}/{LIBRARY}_{i}.cc");
        write_if_changed(&unity, unit);
        let object = format!("{out_dir}/{LIBRARY}_{i}.o");
        let mut command = Command::new(&cxx);
        command.args(["-std=c++17", "-fPIC", OPT_LEVEL, "-Wall", "-Wextra", "-c"]);
        // The core needs no C++ runtime: no exceptions, no RTTI, and nothing to link.
        command.args(["-fno-exceptions", "-fno-rtti"]);
        command.args(extra_flags.split_whitespace());
        command.args([unity.as_str(), "-o", object.as_str()]);
        let needs = "a C++17 compiler: install g++ or clang++";
        running.push((unity, spawn(command, &cxx, "CXX", needs)));
        objects.push(object);
    }
    for (unity, child) in running {
        finish(&unity, child);
    }

    // A stale archive could keep objects that are gone, so it is written afresh.
    let archive = format!("{out_dir}/lib{LIBRARY}.a");
    let _ = fs::remove_file(&archive);
    let ar = tool("AR", "ar");
    let mut command = Command::new(&ar);
    command.arg("crs").arg(&archive).args(&objects);
    finish(
        &archive,
        spawn(command, &ar, "AR", "an archiver: install binutils"),
    );

    println!("cargo:rustc-link-search=native={out_dir}");
    println!("cargo:rustc-link-lib=static={LIBRARY}");
}

/// The text of each unity unit: `#include` lines for the `.cc` files of the core, dealt
/// largest first to whichever unit is smallest so far, each unit in name order so that the
/// split only changes when the sources do.
fn split_sources(core_dir: &Path, count: usize) -> Vec<String> {
    let entries = match fs::read_dir(core_dir) {
        Ok(entries) => entries,
        Err(e) => fail(&format!("cannot read {}: {e}", core_dir.display())),
    };
    let mut sources: Vec<(String, u64)> = Vec::new();
    for entry in entries.flatten() {
        let path = entry.path();
        if path.extension().is_some_and(|ext| ext == "cc") {
            let size = entry.metadata().map_or(0, |m| m.len());
            sources.push((path.display().to_string(), size));
        }
    }
    sources.sort();

    let mut unit_of = vec![0; sources.len()];
    let mut unit_size = vec![0; count];
    let mut dealt = vec![false; sources.len()];
    for _ in 0..sources.len() {
        let mut largest = 0;
        for i in 0..sources.len() {
            if !dealt[i] && (dealt[largest] || sources[i].1 > sources[largest].1) {
                largest = i;
            }
        }
        let mut smallest = 0;
        for u in 1..count {
            if unit_size[u] < unit_size[smallest] {
                smallest = u;
            }
        }
        dealt[largest] = true;
        unit_of[largest] = smallest;
        unit_size[smallest] += sources[largest].1;
    }

    let mut units = Vec::new();
    for (u, size) in unit_size.iter().enumerate() {
        if *size == 0 {
            continue;
        }
        let mut text = String::from("// Written by build.rs: one translation unit of the core.\n");
        for (source, unit) in sources.iter().zip(&unit_of) {
            if *unit == u {
                text.push_str("#include \"");
                text.push_str(&source.0);
                text.push_str("\"\n");
            }
        }
        units.push(text);
    }
    units
}

/// Rewriting an unchanged file would make the next build think the unit changed.
fn write_if_changed(path: &str, text: &str) {
    if fs::read_to_string(path).ok().as_deref() == Some(text) {
        return;
    }
    if let Err(e) = fs::write(path, text) {
        fail(&format!("cannot write {path}: {e}"));
    }
}

/// The program named by the environment variable, or the default.
fn tool(var: &str, default: &str) -> String {
    match env::var(var) {
        Ok(program) if !program.is_empty() => program,
        _ => default.to_string(),
    }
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
fn finish(target: &str, child: Child) {
    let output = match child.wait_with_output() {
        Ok(output) => output,
        Err(e) => fail(&format!("waiting for the C++ build: {e}")),
    };
    let stderr = String::from_utf8_lossy(&output.stderr);
    if !output.status.success() {
        eprint!("{stderr}");
        fail(&format!("building {target} failed ({})", output.status));
    }
    for line in stderr.lines() {
        if !line.trim().is_empty() {
            println!("cargo:warning={line}");
        }
    }
}

fn fail(message: &str) -> ! {
    eprintln!("error: {message}");
    process::exit(1);
}
