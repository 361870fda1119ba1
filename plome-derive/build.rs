//! Compiles the C++ core in `core/` into a static library that the proc macro links.
//!
//! Every user's cold build pays for this script and for what it compiles, so both stay small:
//! the core is compiled as one or two unity translation units (all `core/*.cc` included into
//! one file, or split into two of about equal size that the two jobs of a build compile side by
//! side), and the script itself is plain loops over std, with few generic instantiations for
//! the compiler to make.

#[path = "build/platform.rs"]
mod platform;
#[path = "build/toolchain.rs"]
mod toolchain;

use platform::Platform;
use std::env;
use std::fs;
use std::path::Path;
use std::process::{self, Child, Command, Stdio};
use toolchain::Toolchain;

const LIBRARY: &str = "plome_core";

/// Put first in every unit, so that a compiler without C++17 says so in words the script knows.
const CXX17_CHECK: &str = "#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L\n\
                           #error \"plome-derive needs C++17\"\n\
                           #endif\n";

fn main() {
    let manifest_dir = env::var("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR");
    let out_dir = env::var("OUT_DIR").expect("cargo sets OUT_DIR");
    let core_dir = Path::new(&manifest_dir).join("core");
    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed=build");
    println!("cargo:rerun-if-changed=core");
    let tools = Toolchain::find(Platform::from_cargo());

    // Two units keep two jobs busy; with one job, one unit is faster than two.
    let two_jobs = match env::var("NUM_JOBS") {
        Ok(jobs) => jobs != "1",
        Err(_) => false,
    };
    let units = split_sources(&core_dir, if two_jobs { 2 } else { 1 });

    let mut running = Vec::new();
    let mut objects = Vec::new();
    for (i, unit) in units.iter().enumerate() {
        let unity = format!("{out_dir}/{LIBRARY}_{i}.cc");
        write_if_changed(&unity, unit);
        let object = format!(
            "{out_dir}/{}",
            tools.family.object_name(&format!("{LIBRARY}_{i}"))
        );
        let child = match spawn(tools.compile(&unity, &object)) {
            Some(child) => child,
            None => fail(&tools.missing_compiler()),
        };
        running.push((unity, child));
        objects.push(object);
    }
    for (unity, child) in running {
        let failure = finish(child);
        if let Some(stderr) = failure {
            // The unit's own check, or the compiler rejecting the flag that asks for C++17: that
            // line says it all, the errors after it only follow from it.
            let not_cxx17 = stderr
                .lines()
                .find(|l| l.to_ascii_lowercase().contains("c++17"));
            if let Some(line) = not_cxx17 {
                eprintln!("{line}");
                fail(&tools.not_cxx17());
            }
            eprint!("{stderr}");
            fail(&format!(
                "compiling {unity} with `{}` failed",
                tools.compiler.describe()
            ));
        }
    }

    // A stale archive could keep objects that are gone, so it is written afresh.
    let archive = format!("{out_dir}/{}", tools.platform.archive_name(LIBRARY));
    let _ = fs::remove_file(&archive);
    let child = match spawn(tools.archive(&archive, &objects)) {
        Some(child) => child,
        None => fail(&tools.missing_archiver()),
    };
    if let Some(stderr) = finish(child) {
        eprint!("{stderr}");
        fail(&format!(
            "writing {archive} with `{}` failed",
            tools.archiver.describe()
        ));
    }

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
        text.push_str(CXX17_CHECK);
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

/// The started tool, or `None` when the program does not exist.
fn spawn(mut command: Command) -> Option<Child> {
    command.stdout(Stdio::piped()).stderr(Stdio::piped());
    match command.spawn() {
        Ok(child) => Some(child),
        Err(e) if e.kind() == std::io::ErrorKind::NotFound => None,
        Err(e) => fail(&format!("cannot start {command:?}: {e}")),
    }
}

/// Waits for one tool run: its diagnostics become cargo warnings on success and are returned
/// on failure (cl writes its errors to standard output, and the name of each file it compiles).
fn finish(child: Child) -> Option<String> {
    let output = match child.wait_with_output() {
        Ok(output) => output,
        Err(e) => fail(&format!("waiting for the C++ build: {e}")),
    };
    let stderr = String::from_utf8_lossy(&output.stderr).into_owned();
    if !output.status.success() {
        let stdout = String::from_utf8_lossy(&output.stdout);
        return Some(format!("{stdout}{stderr}({})\n", output.status));
    }
    for line in stderr.lines() {
        if !line.trim().is_empty() {
            println!("cargo:warning={line}");
        }
    }
    None
}

fn fail(message: &str) -> ! {
    eprintln!("error: {message}");
    process::exit(1);
}
