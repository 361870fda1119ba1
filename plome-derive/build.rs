//! Compiles the C++ core in `core/` into a static library that the proc macro links.
//!
//! Every user's cold build pays for this script and for what it compiles, so both stay small:
//! the core is compiled as the unity units in `build/` (the whole core in one, or two halves
//! that two jobs compile side by side), and the script itself is plain code over std. Each
//! generic function of std it calls, closure, `format!` and owned type is code the compiler
//! makes again for every user, so texts are joined by `cat`, commands take one kind of
//! argument list and each std facility is called from one place.

#[path = "build/machine.rs"]
mod machine;
// The Visual Studio search can only be needed where rustc's host is MSVC, on Windows; elsewhere
// it would only lengthen this script's compile, by a third. The tests compile it everywhere
// (`--cfg test`), to run it against a fake installation.
#[cfg(any(windows, test))]
#[path = "build/msvc.rs"]
mod msvc;
#[cfg(not(any(windows, test)))]
mod msvc {
    pub fn find(_: &crate::toolchain::Platform) -> Option<crate::toolchain::Found> {
        None
    }
}
#[path = "build/toolchain.rs"]
mod toolchain;

use std::env;
use std::fmt::{self, Display};
use std::io::ErrorKind;
use std::mem::ManuallyDrop;
use std::process::{self, Child, Command, Output, Stdio};
use toolchain::{Tool, Toolchain};

fn main() {
    let manifest_dir = cargo_var("CARGO_MANIFEST_DIR");
    let out_dir = cargo_var("OUT_DIR");
    say("cargo:rerun-if-changed=build.rs");
    say("cargo:rerun-if-changed=build");
    say("cargo:rerun-if-changed=core");
    let mut tools = Toolchain::find();

    // Two halves keep two jobs busy: on two cores they take 0.28 s where the whole core in one
    // unit takes 0.46 (clang++; g++ 0.46 and 0.62), though they cost 9% (5%) more
    // instructions. With one job, one unit is faster.
    let units: &[&str] = match var("NUM_JOBS") {
        Some(jobs) if jobs != "1" => &["plome_core_0", "plome_core_1"],
        _ => &["plome_core"],
    };
    // The default clang++, missing or failing on the core, gives way to the next compiler.
    let objects = loop {
        match compile_units(&tools, manifest_dir, out_dir, units) {
            Ok(objects) => break objects,
            Err(_) if tools.fall_back() => {}
            Err(None) => fail(tools.missing_compiler()),
            Err(Some((source, errors))) => {
                // The unit's own check, or the compiler rejecting the flag that asks for C++17:
                // that line says it all, the errors after it only follow from it.
                let mut at = 0;
                while let Some(line) = next_line(errors, &mut at) {
                    if position(&line.to_ascii_lowercase(), "c++17").is_some() {
                        complain(cat(&[line, "\n"]));
                        fail(tools.not_cxx17());
                    }
                }
                complain(errors);
                let compiler = tools.compiler.describe();
                fail(cat(&[
                    "compiling ",
                    source,
                    " with `",
                    compiler,
                    "` failed",
                ]));
            }
        }
    };
    let elf = machine::check(&tools, objects[0]);

    // GNU ar told the objects' format skips trying every format it knows on them, which loads
    // each linker plugin installed: LLVM's alone costs ten times the archive itself. An
    // archiver that does not take the option fails, and the archive is written without it.
    let archive = cat(&[out_dir, "/", tools.archive_name()]);
    if elf.is_empty() || write_archive(&tools, archive, &objects, elf).is_some() {
        if let Some(errors) = write_archive(&tools, archive, &objects, "") {
            complain(errors);
            let archiver = tools.archiver.describe();
            fail(cat(&["writing ", archive, " with `", archiver, "` failed"]));
        }
    }

    say(cat(&["cargo:rustc-link-search=native=", out_dir]));
    say("cargo:rustc-link-lib=static=plome_core");
}

/// Compiles the unity units side by side: their objects, else the first failing unit's source
/// and errors, or `None` when the compiler does not exist.
fn compile_units(
    tools: &Toolchain,
    manifest_dir: &'static str,
    out_dir: &'static str,
    units: &[&'static str],
) -> Result<Vec<&'static str>, Option<(&'static str, &'static str)>> {
    let mut running = Vec::new();
    let mut objects = Vec::new();
    for unit in units {
        let source = cat(&[manifest_dir, "/build/", unit, ".cc"]);
        let object = cat(&[out_dir, "/", unit, tools.object_suffix()]);
        let Some(child) = spawn(
            &tools.compiler,
            &tools.compile(manifest_dir, source, object),
        ) else {
            return Err(None);
        };
        running.push((source, child));
        objects.push(object);
    }
    let mut failed = None;
    for (source, child) in running {
        if let Some(errors) = finish(child) {
            failed = failed.or(Some((source, errors)));
        }
    }
    match failed {
        Some(failure) => Err(Some(failure)),
        None => Ok(objects),
    }
}

/// Bundles the objects into `archive`, naming their format for GNU ar when `elf` is not empty
/// (`Toolchain::archive`); the archiver's errors when it fails. A stale archive could keep
/// objects that are gone, so it is written afresh.
fn write_archive(
    tools: &Toolchain,
    archive: &'static str,
    objects: &[&'static str],
    elf: &str,
) -> Option<&'static str> {
    let _ = std::fs::remove_file(archive);
    let Some(child) = spawn(&tools.archiver, &tools.archive(archive, objects, elf)) else {
        fail(tools.missing_archiver())
    };
    finish(child)
}

/// The texts one after the other: the script's one way of making a text. The script runs once
/// and exits, so what it makes is never freed: borrowed texts need no code to drop them, which
/// the compiler would otherwise write again on every path that can unwind.
pub fn cat(parts: &[&str]) -> &'static str {
    let mut text = String::new();
    for part in parts {
        text.push_str(part);
    }
    text.leak()
}

/// The text a value displays, made the one way for every kind of value (`to_string` would be
/// compiled again for each).
pub fn display(value: &dyn Display) -> &'static str {
    let mut text = String::new();
    let _ = fmt::Write::write_fmt(&mut text, format_args!("{value}"));
    text.leak()
}

/// One line for cargo.
pub fn say(line: &str) {
    println!("{line}");
}

fn complain(text: &str) {
    eprint!("{text}");
}

fn fail(message: &str) -> ! {
    complain(cat(&["error: ", message, "\n"]));
    process::exit(1);
}

/// A variable that decides what the script does: its change reruns the script.
fn rerun_var(name: &str) -> Option<&'static str> {
    say(cat(&["cargo:rerun-if-env-changed=", name]));
    var(name)
}

/// A variable's value, when it is set and Unicode.
fn var(name: &str) -> Option<&'static str> {
    match env::var(name) {
        Ok(value) => Some(value.leak()),
        Err(_) => None,
    }
}

fn cargo_var(name: &str) -> &'static str {
    match var(name) {
        Some(value) => value,
        None => fail(cat(&["cargo sets ", name, " for build scripts"])),
    }
}

/// Where `part` first occurs in `text`: the script's one substring search, written out so that
/// the compiler does not make std's pattern searchers for it.
fn position(text: &str, part: &str) -> Option<usize> {
    let (text, part) = (text.as_bytes(), part.as_bytes());
    let mut at = 0;
    while at + part.len() <= text.len() {
        if &text[at..at + part.len()] == part {
            return Some(at);
        }
        at += 1;
    }
    None
}

/// The line of `text` that starts at `at`, without its line end, and `at` moved past it.
fn next_line<'a>(text: &'a str, at: &mut usize) -> Option<&'a str> {
    let start = *at;
    if start >= text.len() {
        return None;
    }
    let mut end = start;
    while end < text.len() && text.as_bytes()[end] != b'\n' {
        end += 1;
    }
    *at = end + 1;
    if end > start && text.as_bytes()[end - 1] == b'\r' {
        end -= 1;
    }
    Some(&text[start..end])
}

fn is_blank(text: &str) -> bool {
    for byte in text.bytes() {
        if !byte.is_ascii_whitespace() {
            return false;
        }
    }
    true
}

/// The started tool with `args` after its own, or `None` when the program does not exist.
/// Every tool the script runs starts here. Neither the command nor the child is ever dropped
/// (the child is consumed by `wait`): the script exits soon after, and their drop code (the
/// command's environment map, the checks of each pipe's descriptor) would otherwise be compiled
/// for every user, a tenth of the script's compile.
fn spawn(tool: &Tool, args: &[&str]) -> Option<ManuallyDrop<Child>> {
    let mut command = ManuallyDrop::new(Command::new(tool.program));
    command.args(&tool.args[..]).args(args);
    if !tool.include.is_empty() {
        command.env("INCLUDE", tool.include).env("PATH", tool.path);
    }
    command
        .stdin(Stdio::null())
        .stdout(Stdio::piped())
        .stderr(Stdio::piped());
    match command.spawn() {
        Ok(child) => Some(ManuallyDrop::new(child)),
        Err(e) if e.kind() == ErrorKind::NotFound => None,
        Err(e) => fail(cat(&[
            "cannot start `",
            tool.describe(),
            "`: ",
            display(&e),
        ])),
    }
}

fn wait(child: ManuallyDrop<Child>) -> Output {
    match ManuallyDrop::into_inner(child).wait_with_output() {
        Ok(output) => output,
        Err(e) => fail(cat(&["waiting for the C++ build: ", display(&e)])),
    }
}

/// Waits for one tool run: its diagnostics become cargo warnings on success and are returned
/// on failure (cl writes its errors to standard output, and the name of each file it compiles).
fn finish(child: ManuallyDrop<Child>) -> Option<&'static str> {
    let output = wait(child);
    let stderr = String::from_utf8_lossy(&output.stderr);
    if !output.status.success() {
        let stdout = String::from_utf8_lossy(&output.stdout);
        let status = display(&output.status);
        return Some(cat(&[&stdout, &stderr, "(", status, ")\n"]));
    }
    let mut at = 0;
    while let Some(line) = next_line(&stderr, &mut at) {
        if !is_blank(line) {
            say(cat(&["cargo:warning=", line]));
        }
    }
    None
}
