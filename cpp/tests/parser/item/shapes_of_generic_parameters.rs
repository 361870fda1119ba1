struct S<'a: 'b + 'c>;

struct S<'a:>;

struct S<T: ?Sized + 'a = u8>;

struct S<T:>;

struct S<#[cfg(x)] T>;

struct S<const N: usize = 3>;

struct S<const N: i8 = -1>;

struct S<const N: usize = M>;

struct S<'a, T,>;

struct S<>;
