T : 'static

'a: 'b + 'c

for<'a> F: Fn(&'a u8)

T: for<'a> Tr<'a>

Vec<T>: Clone

T:

T

T: 'a,
