//! The records of a log, borrowing their words from the log's text.

use std::borrow::Cow;
use std::fmt;

use plome::Plomeable;

/// How serious a record is.
#[derive(Debug, Clone, Copy, PartialEq, Eq, PartialOrd, Ord, Plomeable)]
pub enum Level {
    Debug,
    Info,
    Warn,
    Error,
}

impl Level {
    /// The level written as `name` in a log line.
    pub fn from_name(name: &str) -> Option<Level> {
        match name {
            "debug" => Some(Level::Debug),
            "info" => Some(Level::Info),
            "warn" => Some(Level::Warn),
            "error" => Some(Level::Error),
            _ => None,
        }
    }
}

impl fmt::Display for Level {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        let name = match self {
            Level::Debug => "DEBUG",
            Level::Info => "INFO",
            Level::Warn => "WARN",
            Level::Error => "ERROR",
        };
        f.pad(name)
    }
}

/// One `key=value` pair or bare word of a record.
#[derive(Debug, Clone, PartialEq, Plomeable)]
pub enum Field<'a> {
    Number {
        key: &'a str,
        value: i64,
    },
    /// A value that needed unescaping is owned; any other one borrows from the text.
    Text {
        key: &'a str,
        value: Cow<'a, str>,
    },
    Flag(&'a str),
}

impl fmt::Display for Field<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            Field::Number { key, value } => write!(f, "{key}={value}"),
            Field::Text { key, value } => write!(f, "{key}={value:?}"),
            Field::Flag(word) => f.write_str(word),
        }
    }
}

/// One line of a log.
#[derive(Debug, Clone, PartialEq, Plomeable)]
pub struct Record<'a> {
    /// The line number in the text, counted from 1.
    pub line: usize,
    pub level: Level,
    pub source: &'a str,
    pub tags: Vec<&'a str>,
    pub fields: Vec<Field<'a>>,
    pub message: Option<Cow<'a, str>>,
}

/// Everything parsed from one log text.
///
/// The attribute makes the derive check each field on its own: a field that names the lifetime
/// must implement `Plomeable` itself (here through the implementations for `Vec`, tuples and the
/// derived one of `Record`), any other field must be `'static`. It is what a struct needs when
/// the compiler cannot see the variance of a field's container; this one would also do without.
#[derive(Debug, Plomeable)]
#[plome(prove_covariance_manually)]
pub struct Log<'a> {
    pub records: Vec<Record<'a>>,
    /// The lines that could not be read as records, with their line numbers.
    pub skipped: Vec<(usize, &'a str)>,
}
