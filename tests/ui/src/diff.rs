//! A line diff for reports: `-` for expected lines that are missing, `+` for unexpected ones.

/// The lines of `expected` and `actual` in order, each marked ` `, `-` or `+`, aligned on their
/// longest common subsequence (fixture outputs are a few lines, so the quadratic table is fine).
pub fn line_diff(expected: &str, actual: &str) -> String {
    let old: Vec<&str> = expected.lines().collect();
    let new: Vec<&str> = actual.lines().collect();
    // common[i][j]: length of the longest common subsequence of old[i..] and new[j..].
    let mut common = vec![vec![0usize; new.len() + 1]; old.len() + 1];
    for i in (0..old.len()).rev() {
        for j in (0..new.len()).rev() {
            common[i][j] = if old[i] == new[j] {
                common[i + 1][j + 1] + 1
            } else {
                common[i + 1][j].max(common[i][j + 1])
            };
        }
    }
    let mut out = String::new();
    let (mut i, mut j) = (0, 0);
    while i < old.len() || j < new.len() {
        let (mark, line) = if i < old.len() && j < new.len() && old[i] == new[j] {
            i += 1;
            j += 1;
            (' ', old[i - 1])
        } else if j == new.len() || (i < old.len() && common[i + 1][j] >= common[i][j + 1]) {
            i += 1;
            ('-', old[i - 1])
        } else {
            j += 1;
            ('+', new[j - 1])
        };
        out.push(mark);
        out.push_str(line);
        out.push('\n');
    }
    out
}

#[cfg(test)]
mod tests {
    use super::line_diff;

    #[test]
    fn marks_missing_and_unexpected_lines() {
        let cases = [
            ("", "", ""),
            ("a\nb\n", "a\nb\n", " a\n b\n"),
            ("a\nb\nc\n", "a\nc\n", " a\n-b\n c\n"),
            ("a\n", "a\nnew\n", " a\n+new\n"),
            ("old\n", "new\n", "-old\n+new\n"),
            ("", "x\n", "+x\n"),
        ];
        for (expected, actual, diff) in cases {
            assert_eq!(
                line_diff(expected, actual),
                diff,
                "{expected:?} vs {actual:?}"
            );
        }
    }
}
