;

let x;

let x: u8 = 1;

let Some(x) = y else { return };

#[a] let x = 1;

x += 1;

x

if a {}

if a {};

m! {}

m!(x);

#[a] {}

match x {}.f()

fn f() {}

#[inline] fn f() {}

fn f<T: Tr<{ N }>>() -> Foo<{ N }> where T: Fn() -> u8 {}

struct S(u8);

struct S<const N: usize = { 1 }> {}

use a::{b, c};

const X: S = S { a: 1 };

const fn f() {}

static mut X: u8 = 1;

pub(crate) type A = B;

impl<T> Tr for S<T> where T: A<B = u8> {}

macro_rules! m { () => {} }

macro_rules! m(() => {});

extern crate a;

unsafe impl Send for S {}

union U { a: u8 }

union.x;

static || 1;

const { 1 }
