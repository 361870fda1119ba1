//! Compiles every fixture with the real compiler against the built derive; see the crate docs
//! for the fixture format. Arguments that do not start with `-` keep only the fixtures whose
//! name contains one of them.

use std::env;
use std::fs;
use std::path::Path;
use std::process::{self, Command};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::thread;

use plome_ui_tests::diagnostics::{self, Diagnostics};
use plome_ui_tests::diff::line_diff;
use plome_ui_tests::fixture::{discover, Expect, Fixture};
use plome_ui_tests::toolchain::Toolchain;

/// How one fixture went.
enum Outcome {
    Ok,
    Blessed,
    Failed(String),
}

fn main() {
    let root = Path::new(env!("CARGO_MANIFEST_DIR")).join("fixtures");
    let filters: Vec<String> = env::args()
        .skip(1)
        .filter(|arg| !arg.starts_with('-'))
        .collect();
    let bless = env::var_os("PLOME_UI_BLESS").is_some_and(|v| v == "1");
    let toolchain = Toolchain::find().unwrap_or_else(|e| exit_with(&e));
    let fixtures: Vec<Fixture> = discover(&root)
        .unwrap_or_else(|e| {
            exit_with(&format!(
                "cannot read the fixtures in {}: {e}",
                root.display()
            ))
        })
        .into_iter()
        .filter(|f| {
            filters.is_empty()
                || filters
                    .iter()
                    .any(|filter| f.name.contains(filter.as_str()))
        })
        .collect();

    let outcomes = run_all(&fixtures, |fixture| check(&toolchain, fixture, bless));
    let mut failures = Vec::new();
    println!("\nrunning {} compiler fixtures", fixtures.len());
    for (fixture, outcome) in fixtures.iter().zip(&outcomes) {
        let status = match outcome {
            Outcome::Ok => "ok",
            Outcome::Blessed => "blessed",
            Outcome::Failed(report) => {
                failures.push((fixture, report));
                "FAILED"
            }
        };
        println!("fixture {} ... {status}", fixture.name);
    }
    for (fixture, report) in &failures {
        println!("\n---- {} ----\n{report}", fixture.name);
    }
    let verdict = if failures.is_empty() { "ok" } else { "FAILED" };
    println!(
        "\nfixture result: {verdict}. {} passed; {} failed\n",
        fixtures.len() - failures.len(),
        failures.len()
    );
    if !failures.is_empty() {
        process::exit(1);
    }
}

fn exit_with(message: &str) -> ! {
    eprintln!("error: {message}");
    process::exit(1);
}

/// Runs `check` on every fixture, as many at a time as there are processors; the outcomes come
/// back in fixture order.
fn run_all(fixtures: &[Fixture], check: impl Fn(&Fixture) -> Outcome + Sync) -> Vec<Outcome> {
    let next = AtomicUsize::new(0);
    let workers = thread::available_parallelism()
        .map_or(1, |n| n.get())
        .min(fixtures.len())
        .max(1);
    let mut done: Vec<(usize, Outcome)> = thread::scope(|scope| {
        let handles: Vec<_> = (0..workers)
            .map(|_| {
                scope.spawn(|| {
                    let mut done = Vec::new();
                    loop {
                        let i = next.fetch_add(1, Ordering::Relaxed);
                        let Some(fixture) = fixtures.get(i) else {
                            return done;
                        };
                        done.push((i, check(fixture)));
                    }
                })
            })
            .collect();
        handles
            .into_iter()
            .flat_map(|h| h.join().expect("a fixture worker panicked"))
            .collect()
    });
    done.sort_by_key(|(i, _)| *i);
    done.into_iter().map(|(_, outcome)| outcome).collect()
}

fn check(toolchain: &Toolchain, fixture: &Fixture, bless: bool) -> Outcome {
    let out_dir = Path::new(env!("CARGO_TARGET_TMPDIR"))
        .join("ui")
        .join(fixture.name.trim_end_matches(".rs"));
    if let Err(e) = fs::create_dir_all(&out_dir) {
        return Outcome::Failed(format!("cannot create {}: {e}", out_dir.display()));
    }
    let output = match toolchain.compile(fixture, &out_dir) {
        Ok(output) => output,
        Err(e) => return Outcome::Failed(format!("cannot run the compiler: {e}")),
    };
    let said = diagnostics::read(
        &String::from_utf8_lossy(&output.stderr),
        fixture.path.parent().unwrap_or(Path::new("")),
    );
    match fixture.expect {
        Expect::Pass if !output.status.success() || !said.rendered.is_empty() => {
            Outcome::Failed(format!(
                "expected a clean build; the compiler said:\n{}",
                said.rendered
            ))
        }
        Expect::Pass if fixture.header.run => run(&toolchain.binary(fixture, &out_dir)),
        Expect::Pass => Outcome::Ok,
        Expect::Fail => compare_errors(fixture, &said, bless),
    }
}

fn run(binary: &Path) -> Outcome {
    match Command::new(binary).output() {
        Ok(output) if output.status.success() => Outcome::Ok,
        Ok(output) => Outcome::Failed(format!(
            "the program exited with {}\nstdout:\n{}\nstderr:\n{}",
            output.status,
            String::from_utf8_lossy(&output.stdout),
            String::from_utf8_lossy(&output.stderr)
        )),
        Err(e) => Outcome::Failed(format!("cannot run {}: {e}", binary.display())),
    }
}

fn compare_errors(fixture: &Fixture, said: &Diagnostics, bless: bool) -> Outcome {
    if said.errors.is_empty() {
        return Outcome::Failed(format!(
            "expected compile errors, but the fixture compiled\n{}",
            said.rendered
        ));
    }
    let path = fixture.stderr_path();
    let expected = fs::read_to_string(&path).unwrap_or_default();
    if expected == said.errors {
        return Outcome::Ok;
    }
    if bless {
        return match fs::write(&path, &said.errors) {
            Ok(()) => Outcome::Blessed,
            Err(e) => Outcome::Failed(format!("cannot write {}: {e}", path.display())),
        };
    }
    Outcome::Failed(format!(
        "the errors differ from {} (- expected, + actual; PLOME_UI_BLESS=1 rewrites it):\n{}",
        path.display(),
        line_diff(&expected, &said.errors)
    ))
}
