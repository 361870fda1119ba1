Some(Ok(x)) | None

(a, [b, c @ .., d], S { e: &mut f, .. })

Foo::Bar { x: 0..=9 | 20.., ref y, .. }

E::<T>::V(_, _)

[..]

&[a, b]

"s" | b"t" | c"u"

'a'..='z' | 'A'..='Z'

core::u8::MAX

r#type @ r#match

ref r @ (a, b)

$crate::A

S { 0: a, 1: b }
