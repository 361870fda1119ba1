// (empty input)

fn f() {}

pub fn f() {}

union;

#![a] struct S;

struct;

struct struct;

struct S

struct S = 1;

struct S where T: X

struct S(u8)

struct S(u8) {}

struct S(u8 u16);

struct S(pub);

struct S { a }

struct S { a: u8 b: u8 }

struct S { 1: u8 }

struct S; struct T;

struct S<T { }

struct S<3>;

struct S<'a: T>;

struct S<const N>;

struct S<T: 'a 'b>;

struct S where T X;

struct S where T: X U: Y;

enum E;

enum E { A B }

enum E { A(u8) { } }

union U;

union U(u8);

#[a b] struct S;

#[] struct S;

#[a =] struct S;

#[a(b) c] struct S;

pub(in) struct S;

pub(crate) pub struct S;
