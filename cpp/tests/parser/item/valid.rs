struct S;

struct S();

struct S {}

pub struct S(pub u8, pub(crate) u16, u32,);

struct S<'a, T: 'a + ?Sized, const N: usize>(&'a T, [u8; N]);

struct S<T>(T) where T: Clone;

struct S<T> where T: Clone;

struct S<T> where T: Clone { t: T }

struct S<T> where T: Clone, { t: T }

struct S<T> where T: Clone, T: Copy;

struct S<T>(T) where;

struct S<'a, 'b: 'a, 'c: 'a + 'b +>(&'a &'b &'c ());

struct S<T = u8, U: Default = Vec<T>>(T, U);

struct S<T: Iterator<Item = u8>>(T);

struct S<T>(T) where for<'a> &'a T: IntoIterator, T::Item: 'static, <T as Tr>::A: Send;

struct S<F>(F) where F: for<'a> Fn(&'a u8) -> &'a u8 + Send + 'static;

struct S<F: FnOnce() -> u8>(F);

struct S<T: ~const Tr + const Tr + async Fn() + !Send>(T);

struct S<T: (Tr) + (?Sized) + (for<'a> Tr<'a>)>(T);

struct S<T: ?for<'a> Tr<'a>>(T);

struct S<const N: usize = 3, const M: i32 = -1, const B: bool = { true }, const P: u8 = N>;

struct S<const N: usize = { 1 + 2 }>([u8; N]);

struct S<#[cfg(a)] 'a, #[cfg(b)] T, #[cfg(c)] const N: u8>;

struct S<T>(PhantomData<fn() -> T>);

struct S<T: Tr<A = u8, B: Clone, C<'x> = &'x u8>>(T);

struct S<T>(T) where T: Tr<N = 3>;

struct r#S { r#type: r#u8, r#struct: u8 }

struct S<'r#a, r#T>(&'r#a r#T);

#[derive(Plomeable)] #[plome(prove_covariance_manually)] struct S<'a>(&'a u8);

/// Doc.
/** Block doc. */
#[doc = "more"] pub struct S;

#[a::b::c] #[::a] #[r#type] #[a = 1] struct S;

#[unsafe(no_mangle)] #[a(b = c, d(e))] #[a[b]] #[a{b}] #[a = -1] struct S;

pub(crate) struct S;

pub(self) struct S;

pub(super) struct S;

pub(in crate::a::b) struct S;

pub(in super::super) struct S { pub(in self) x: u8 }

crate struct S;

struct S(pub (u8,), pub ((u8)), pub(crate) (u8), pub (crate::A));

struct S { #[a] pub x: u8, #[b] pub(crate) y: u16, z: u32 }

enum E {}

enum E { A }

enum E { A, }

enum E { A, B(u8, u16), C { x: u8, y: u16 }, D = 4, }

enum E { A = 1, B = -1, C = 1 << 4, D = { 1 + 2 }, E = N, F = $crate::N }

enum E<T> where T: Clone { A(T), #[a] B { #[b] t: T }, #[c] C }

enum E { A(), B {}, C() = 1 }

enum E { A(pub u8), B { pub x: u8 } }

pub enum E<'a, T: 'a> { A(&'a T) }

union U { a: u8, b: u16 }

pub union U<T: Copy> where T: Clone { t: T, u: u8 }

struct S(Box<Tr + Send>, Box<Tr + 'static>, &'static (Tr + Sync), Box<for<'a> Fn(&'a u8)>);

struct S<T>(dyn::Tr<T>, dyn Tr, Box<dyn Tr + Send>) where dyn Tr: Send;

struct S($crate::A, $crate::b::C<$crate::D>);

struct S(⟦u8⟧, Vec<⟦T⟧>);

⟦pub(crate)⟧ struct S { ⟦⟧ a: ⟦u8⟧ }

enum E { A = ⟦ 1 ⟧ }

#[doc = ⟦"x"⟧] struct S;

struct S<T: ⟦Tr⟧>(T);

struct S([u8; ⟦ N ⟧]);

struct S<T>(A<⟦ 3 ⟧>, T);

struct S(m!(a), n![b], o! {c});

struct S(fn(u8) -> u8, unsafe extern "C" fn(*const u8, ...), for<'a> fn(&'a u8));

struct S<'a>(&'a dyn Fn(&'a u8) -> &'a u8);

struct S(impl Tr);

struct S(<u8 as Tr>::A, <u8>::B);

struct S<T>(T) where T: Tr + use<'a, T>;

// Token streams as the compiler hands them over from macro_rules! fragments.
#[⟦doc = "d"⟧] #[⟦allow(dead_code)⟧] ⟦pub(crate)⟧ struct S<⟦'a⟧, T: ⟦::std::fmt::Debug⟧ + ⟦'a⟧> where ⟦T⟧: ⟦'a⟧, for<'x> T: Tr<'x> { x: &⟦'a⟧ ⟦Vec<u8>⟧, y: [u8; ⟦1 + 2⟧], z: [u8; ⟦3⟧], w: u8, v: Box<⟦::std::fmt::Debug⟧ + ⟦'a⟧>, u: $crate::Foo, t: T }

struct S<'a, T>(A<⟦'a⟧, T>, Box<⟦'a⟧ + Tr>, impl Tr + use<⟦'a⟧>) where ⟦'a⟧: ⟦'a⟧ + 'static, for<⟦'a⟧> T: Tr;
