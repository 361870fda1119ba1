N * 2

core::mem::size_of::<T>() * 2 + 1

{ const N: usize = 3; N }

{ let mut n = 0; while n < 10 { n += 1; } n }

{ let (a, b): (u8, u8) = (1, 2); a + b }

{ let Some(x) = Some(1) else { panic!() }; x }

if cfg!(x) { 1 } else { 2 }

match X { Some(v) if v > 0 => v, Some(_) | None => 0 }

match x { 0..=9 => 1, 10.. => 2, _ => 3 }

[0u8; 4].len()

(|| 5)()

<u8 as Tr>::N + 1

<T>::f()

Foo::<{ N + 1 }>::BAR

unsafe { ::core::mem::transmute::<u32, f32>(1) }

x.0.1.2

-1i32 as usize

!0 >> 1

1 << 3

"abc".len()

b"ab"[0]

'a'

async move { x.await }

loop { break 5; }

'outer: for i in 0..10 { for j in 0..i { if j == 3 { continue 'outer; } } }

'a: { if c { break 'a 1; } 2 }

#[cfg(a)] 1

&mut v[..]

a[..n]

x?

S { a: 1, ..Default::default() }

Self { a }

T::A { b: 1 }

(1, "a", [2; 3])

|a: &u8, (b, c): (u8, u8)| -> u8 { *a + b + c }

move |x| x

v.iter().map(|x| x * 2).sum::<u32>()

{ fn f() -> u8 { 1 } f() }

{ struct S; impl S { const N: u8 = 1; } S::N }

{ use core::mem; mem::size_of::<u8>() }

{ macro_rules! m { () => { 1 } } m!() }

{ m! { x } 1 }

{ let _ = 1; }

{ let x = if a { 1 } else { 2 }; x }

{ #![allow(unused)] 1 }

&raw const x as *const u8 as usize

&&&x

a = b

(a, b) = (b, a)

_ = f()

[a, .., b] = v

x as *const u8

x as Box<dyn Fn()>

f::<'a, T, 3>()

while let Some(x) = v.pop() {}

if let Some(x) = y && let Ok(z) = w {}

for (i, x) in v.iter().enumerate() {}

return Err(e)?

break

{ 'a: loop { continue 'a } }

const { 1 + 1 }

async {}

unsafe { *p }

1.0.max(2.0)

x.await

..

..=5

a..=b

$crate::f()

⟦a + b⟧.f()

f(⟦x⟧)

{ ⟦x⟧; }

format_args!("{}", 1)

vec![1, 2]

r#type + r#match
