x

ref mut x

mut x @ Some(_)

_

..

-1

-2.5

b'a'

false

0..=9

-5..-1

0...9

5..

..=5

..5

A..=b::C

a::B

<T as Tr>::C

Self

Some(x, ..)

S { a, b: 1, ref mut c, 0: d, .. }

S { #[cfg(a)] b, #[cfg(c)] .. }

S { box x }

()

(a)

(a,)

(..)

(a, b)

[first, rest @ ..]

&mut x

&&x

A | B

| A | B

| A

x @ 1..=5 | x @ 10..

const { N + 1 }

m!(x)

⟦x⟧

⟦1⟧..=9
