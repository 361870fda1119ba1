//! Reading the compiler's JSON diagnostics into the texts that fixtures are judged by.

use std::path::Path;

use crate::json::{self, Json};

/// What the compiler said about one fixture, with the fixture's directory written as `$DIR`.
#[derive(Debug, Default, PartialEq)]
pub struct Diagnostics {
    /// The errors, one line each (`$DIR/a.rs:3:10: error[E0277]: message`), each followed by
    /// its primary label (`  ^ label`) and its notes (`  = help: text`). The closing summary
    /// ("aborting due to ...") is left out.
    pub errors: String,
    /// Every diagnostic, warnings included, as the compiler renders it for people.
    pub rendered: String,
}

/// Reads the output of `rustc --error-format=json`. A line that is not JSON (the compiler
/// crashing, say) is kept as it is in both texts.
pub fn read(stderr: &str, dir: &Path) -> Diagnostics {
    let mut out = Diagnostics::default();
    for line in stderr.lines() {
        let Ok(diagnostic) = json::parse(line) else {
            out.errors.push_str(line);
            out.errors.push('\n');
            out.rendered.push_str(line);
            out.rendered.push('\n');
            continue;
        };
        if diagnostic
            .str("$message_type")
            .is_some_and(|t| t != "diagnostic")
        {
            continue;
        }
        out.rendered
            .push_str(diagnostic.str("rendered").unwrap_or_default());
        let message = diagnostic.str("message").unwrap_or_default();
        let level = diagnostic.str("level").unwrap_or_default();
        if level.starts_with("error") && !message.starts_with("aborting due to") {
            write_error(&diagnostic, &mut out.errors);
        }
    }
    let dir = format!("{}/", dir.display());
    out.errors = out.errors.replace(&dir, "$DIR/");
    out.rendered = out.rendered.replace(&dir, "$DIR/");
    out
}

/// How the compiler's help for an unmet trait bound introduces its list of implementors.
const IMPLEMENTORS: &str = "the following other types implement trait";

fn write_error(diagnostic: &Json, out: &mut String) {
    let primary = diagnostic
        .array("spans")
        .iter()
        .find(|span| span.get("is_primary") == Some(&Json::Bool(true)));
    if let Some(span) = primary {
        let field = |key| span.text(key).unwrap_or("?");
        out.push_str(&format!(
            "{}:{}:{}: ",
            field("file_name"),
            field("line_start"),
            field("column_start")
        ));
    }
    out.push_str(diagnostic.str("level").unwrap_or_default());
    if let Some(code) = diagnostic.get("code").and_then(|code| code.str("code")) {
        out.push_str(&format!("[{code}]"));
    }
    out.push_str(&format!(
        ": {}\n",
        diagnostic.str("message").unwrap_or_default()
    ));
    if let Some(label) = primary.and_then(|span| span.str("label")) {
        out.push_str(&format!("  ^ {label}\n"));
    }
    for child in diagnostic.array("children") {
        let level = child.str("level").unwrap_or_default();
        let message = child.str("message").unwrap_or_default();
        // The list of other implementors changes with every impl the runtime crate gains, so
        // only its heading is kept.
        match message.split_once(IMPLEMENTORS) {
            Some((head, _)) => out.push_str(&format!("  = {level}: {head}{IMPLEMENTORS}: ...\n")),
            None => out.push_str(&format!("  = {level}: {message}\n")),
        }
    }
}

#[cfg(test)]
mod tests {
    use super::read;
    use std::path::Path;

    /// One diagnostic line as the compiler writes it.
    fn diagnostic(level: &str, message: &str, code: &str, spans: &str, children: &str) -> String {
        format!(
            r#"{{"$message_type":"diagnostic","message":"{message}","code":{code},"level":"{level}","spans":[{spans}],"children":[{children}],"rendered":"{level}: {message}\n"}}"#
        )
    }

    fn span(file: &str, line: u32, column: u32, primary: bool, label: &str) -> String {
        format!(
            r#"{{"file_name":"{file}","line_start":{line},"column_start":{column},"is_primary":{primary},"label":{label}}}"#
        )
    }

    #[test]
    fn errors_with_location_code_label_and_notes() {
        let dir = Path::new("/src/fail");
        let panicked = diagnostic(
            "error",
            "proc-macro derive panicked",
            "null",
            &span("/src/fail/u.rs", 2, 10, true, "null"),
            r#"{"message":"message: Error(\"unexpected\")","code":null,"level":"help","spans":[],"children":[]}"#,
        );
        let mismatch = diagnostic(
            "error",
            "mismatched types",
            r#"{"code":"E0308","explanation":"..."}"#,
            &format!(
                "{},{}",
                span("/src/fail/u.rs", 1, 1, false, r#""expected due to this""#),
                span(
                    "/src/fail/u.rs",
                    5,
                    14,
                    true,
                    r#""expected `u8`, found `&str`""#
                )
            ),
            "",
        );
        let cases = [
            (vec![], ""),
            (
                vec![panicked.clone(), diagnostic("error", "aborting due to 1 previous error", "null", "", "")],
                "$DIR/u.rs:2:10: error: proc-macro derive panicked\n  = help: message: Error(\"unexpected\")\n",
            ),
            (
                vec![diagnostic("warning", "unused variable", "null", &span("/src/fail/u.rs", 8, 1, true, "null"), ""), mismatch],
                "$DIR/u.rs:5:14: error[E0308]: mismatched types\n  ^ expected `u8`, found `&str`\n",
            ),
            // Errors without a span, text that is not JSON and other message kinds.
            (
                vec![
                    diagnostic("error", "extern location for plome does not exist", "null", "", ""),
                    "thread 'rustc' panicked at /src/fail/x.rs".to_owned(),
                    r#"{"$message_type":"artifact","artifact":"/src/fail/x"}"#.to_owned(),
                ],
                "error: extern location for plome does not exist\nthread 'rustc' panicked at $DIR/x.rs\n",
            ),
        ];
        for (lines, errors) in cases {
            let stderr = lines.join("\n");
            assert_eq!(read(&stderr, dir).errors, errors, "{stderr}");
        }
    }

    #[test]
    fn rendered_text_keeps_warnings() {
        let stderr = diagnostic("warning", "unused variable", "null", "", "");
        let read = read(&stderr, Path::new("/src"));
        assert_eq!(
            (read.errors.as_str(), read.rendered.as_str()),
            ("", "warning: unused variable\n")
        );
    }
}
