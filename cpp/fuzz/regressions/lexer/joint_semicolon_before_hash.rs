use a::{b};#[test]
fn f() {}
