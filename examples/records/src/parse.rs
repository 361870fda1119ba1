//! Reading a log text into records, without copying: every word of a record is a slice of the
//! text, except messages and values that had to be unescaped.

use std::borrow::Cow;

use crate::record::{Field, Level, Log, Record};

/// Parses every line of `text`; blank lines and lines starting with `#` are left out.
///
/// A line is a level, a source and then words: `tags=a,b` gives the record's tags, `msg=...` its
/// message, any other `key=value` a field, and a word without `=` a flag. A value may be quoted
/// to hold spaces, with `\` escaping the next character.
pub fn parse_log(text: &str) -> Log<'_> {
    let mut log = Log {
        records: Vec::new(),
        skipped: Vec::new(),
    };
    for (index, line) in text.lines().enumerate() {
        let line = line.trim();
        if line.is_empty() || line.starts_with('#') {
            continue;
        }
        match parse_record(index + 1, line) {
            Some(record) => log.records.push(record),
            None => log.skipped.push((index + 1, line)),
        }
    }
    log
}

fn parse_record(line_number: usize, line: &str) -> Option<Record<'_>> {
    let mut words = words(line);
    let level = Level::from_name(words.next()?)?;
    let source = words.next()?;
    let mut record = Record {
        line: line_number,
        level,
        source,
        tags: Vec::new(),
        fields: Vec::new(),
        message: None,
    };
    for word in words {
        match word.split_once('=') {
            None => record.fields.push(Field::Flag(word)),
            Some(("tags", tags)) => record
                .tags
                .extend(tags.split(',').filter(|tag| !tag.is_empty())),
            Some(("msg", message)) => record.message = Some(unquote(message)?),
            Some((key, value)) => record.fields.push(parse_field(key, value)?),
        }
    }
    Some(record)
}

fn parse_field<'a>(key: &'a str, value: &'a str) -> Option<Field<'a>> {
    match value.parse() {
        Ok(value) => Some(Field::Number { key, value }),
        Err(_) => Some(Field::Text {
            key,
            value: unquote(value)?,
        }),
    }
}

/// The words of `line`, split at whitespace outside quotes.
fn words(mut line: &str) -> impl Iterator<Item = &str> {
    std::iter::from_fn(move || {
        line = line.trim_start();
        if line.is_empty() {
            return None;
        }
        let (word, rest) = line.split_at(word_len(line));
        line = rest;
        Some(word)
    })
}

/// The length in bytes of the word that `text` starts with.
fn word_len(text: &str) -> usize {
    let mut quoted = false;
    let mut escaped = false;
    for (index, c) in text.char_indices() {
        match c {
            _ if escaped => escaped = false,
            '\\' if quoted => escaped = true,
            '"' => quoted = !quoted,
            c if c.is_whitespace() && !quoted => return index,
            _ => {}
        }
    }
    text.len()
}

/// The value of a possibly quoted word: borrowed unless it holds escapes; `None` for a quote
/// that is not closed.
fn unquote(word: &str) -> Option<Cow<'_, str>> {
    let Some(quoted) = word.strip_prefix('"') else {
        return Some(Cow::Borrowed(word));
    };
    let inner = quoted.strip_suffix('"')?;
    if !inner.contains('\\') {
        return Some(Cow::Borrowed(inner));
    }
    let mut value = String::with_capacity(inner.len());
    let mut chars = inner.chars();
    while let Some(c) = chars.next() {
        value.push(if c == '\\' { chars.next()? } else { c });
    }
    Some(Cow::Owned(value))
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn a_line_becomes_a_record_of_slices() {
        let log = parse_log("warn db tags=slow,query ms=12 table=users cached msg=\"took long\"");
        let expected = Record {
            line: 1,
            level: Level::Warn,
            source: "db",
            tags: vec!["slow", "query"],
            fields: vec![
                Field::Number {
                    key: "ms",
                    value: 12,
                },
                Field::Text {
                    key: "table",
                    value: Cow::Borrowed("users"),
                },
                Field::Flag("cached"),
            ],
            message: Some(Cow::Borrowed("took long")),
        };
        assert_eq!(log.records, [expected]);
        assert!(log.skipped.is_empty());
    }

    #[test]
    fn lines_that_are_not_records_are_skipped_with_their_numbers() {
        let text = "# comment\n\nloud http\ninfo\ninfo http msg=\"open\n  info http  \n";
        let log = parse_log(text);
        assert_eq!(
            log.skipped,
            [(3, "loud http"), (4, "info"), (5, "info http msg=\"open")]
        );
        assert_eq!(log.records.len(), 1);
        assert_eq!(log.records[0].line, 6);
    }

    #[test]
    fn quoted_values_are_borrowed_unless_they_hold_escapes() {
        const BORROWED: bool = true;
        const OWNED: bool = false;
        let cases = [
            ("bare", Some(("bare", BORROWED))),
            ("\"two words\"", Some(("two words", BORROWED))),
            ("\"say \\\"hi\\\"\"", Some(("say \"hi\"", OWNED))),
            ("\"unclosed", None),
            ("\"dangling \\\"", None),
        ];
        for (word, expected) in cases {
            let value = unquote(word);
            let actual = value
                .as_ref()
                .map(|value| (value.as_ref(), matches!(value, Cow::Borrowed(_))));
            assert_eq!(actual, expected, "{word}");
        }
    }

    #[test]
    fn quotes_keep_spaces_inside_one_word() {
        let words: Vec<&str> = words(" a  k=\"x \\\" y\" b ").collect();
        assert_eq!(words, ["a", "k=\"x \\\" y\"", "b"]);
    }
}
