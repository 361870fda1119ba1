#[derive(Plomeable)]
struct S<'a> { x: &'a str }
