//! Finding fixtures and reading their header comments.

use std::fs;
use std::io;
use std::path::{Path, PathBuf};

/// What the compiler must make of a fixture.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum Expect {
    /// Compiles without diagnostics.
    Pass,
    /// Fails with the errors recorded beside it.
    Fail,
}

#[derive(Debug, PartialEq, Eq)]
pub struct Fixture {
    pub path: PathBuf,
    /// The path below the fixtures directory, as reported: `pass/unit_struct.rs`.
    pub name: String,
    pub expect: Expect,
    pub header: Header,
}

/// The settings of a fixture's leading comment lines.
#[derive(Debug, PartialEq, Eq)]
pub struct Header {
    pub edition: String,
    pub run: bool,
}

impl Fixture {
    /// Where the expected errors of a failing fixture live.
    pub fn stderr_path(&self) -> PathBuf {
        self.path.with_extension("stderr")
    }

    /// The crate name the fixture is compiled under.
    pub fn crate_name(&self) -> String {
        self.path
            .file_stem()
            .unwrap_or_default()
            .to_string_lossy()
            .replace('-', "_")
    }
}

/// Every `.rs` file of `root/pass` and `root/fail`, sorted by name.
pub fn discover(root: &Path) -> io::Result<Vec<Fixture>> {
    let mut fixtures = Vec::new();
    for (dir, expect) in [("pass", Expect::Pass), ("fail", Expect::Fail)] {
        let mut paths = Vec::new();
        for entry in fs::read_dir(root.join(dir))? {
            let path = entry?.path();
            if path.extension().is_some_and(|ext| ext == "rs") {
                paths.push(path);
            }
        }
        paths.sort();
        for path in paths {
            let header = Header::parse(&fs::read_to_string(&path)?);
            let file_name = path.file_name().unwrap_or_default().to_string_lossy();
            let name = format!("{dir}/{file_name}");
            fixtures.push(Fixture {
                path,
                name,
                expect,
                header,
            });
        }
    }
    Ok(fixtures)
}

impl Header {
    /// Reads the `//` lines at the top of a fixture; other comment lines there are prose.
    pub fn parse(source: &str) -> Header {
        let mut header = Header {
            edition: "2021".to_owned(),
            run: false,
        };
        for line in source.lines().map_while(|line| line.strip_prefix("//")) {
            let line = line.trim();
            if line == "run" {
                header.run = true;
            } else if let Some(edition) = line.strip_prefix("edition:") {
                header.edition = edition.trim().to_owned();
            }
        }
        header
    }
}

#[cfg(test)]
mod tests {
    use super::Header;

    #[test]
    fn header_settings() {
        let cases = [
            ("fn main() {}\n", "2021", false),
            ("// run\nfn main() {}\n", "2021", true),
            (
                "// A unit struct.\n// edition: 2015\n// run\n",
                "2015",
                true,
            ),
            ("//edition:2018\n", "2018", false),
            // Only the leading comment block counts.
            ("fn main() {}\n// run\n// edition: 2015\n", "2021", false),
            // Doc comments are not headers, and `run` must be the whole line.
            ("/// run\n", "2021", false),
            ("// runs fast\n", "2021", false),
        ];
        for (source, edition, run) in cases {
            let header = Header::parse(source);
            assert_eq!(
                header,
                Header {
                    edition: edition.to_owned(),
                    run
                },
                "{source:?}"
            );
        }
    }
}
