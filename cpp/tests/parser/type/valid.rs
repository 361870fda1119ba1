u8

::std::collections::HashMap<K, V>

crate::a::B

self::A

super::A

$crate::a::B<T>

Self

Vec::<u8>

r#type::r#struct

&'static str

&'_ T

&mut [u8]

&&&'a T

*const *mut T

[[u8; 4]; 2]

[u8; N]

[u8; {N + 1}]

[u8; -1]

[u8; $crate::N]

(u8, (u16,), ())

((u8))

!

_

Vec<_>

<T as Iterator>::Item

<<T as A>::B as C<D>>::E

<Vec<T>>::new

<T>::A::B<C>

<dyn Tr + Send as Tr>::A

fn()

fn(u8, u16,) -> u32

unsafe fn()

extern fn()

extern "C" fn(*const u8, ...) -> i32

unsafe extern "system" fn(a: u8, _: u16)

for<'a, 'b> fn(&'a u8) -> &'b u8

fn(#[cfg(x)] u8)

fn(Self) -> Self

fn() -> fn() -> u8

fn(dyn Tr + Send)

dyn Tr

dyn Tr + Send

dyn 'a + Tr

dyn for<'a> Fn(&'a u8) -> &'a u8 + Send

dyn ?Sized

dyn (Tr) + Send

dyn ::std::any::Any

dyn Tr<Item = u8> + 'static

impl Tr

impl Iterator<Item = u8> + 'a

impl Fn(u8) -> u8

impl for<'a> Tr<'a>

impl Tr + use<>

impl use<'a, T, Self> + Tr

impl ~const Tr

impl const Tr

impl async Fn()

impl !Send

impl ?for<'a> Tr

Box<dyn Fn() + Send + Sync + 'static>

Box<Tr + Send>

Box<Tr<X> + 'static>

Box<Fn(u8) -> u8 + Send>

Box<for<'a> Fn(&'a u8)>

Box<'a + Tr>

Box<?Sized>

&(Tr + Send)

&'a (dyn Tr + 'a)

(Tr) + Send

dyn

dyn<T>

&dyn

Iterator<Item = u8>

A<Item<'a> = &'a u8>

A<Item<T>: Clone + 'a>

A<N = 3>

A<N = {3}>

A<'a, T, 3>

A<-1, true, false, 'x'>

A<{ N }>

A<{ N * 2 }, M>

A<'a + Tr>

A<B<C<D>>>

A<B<C>, D<E>>

A<B<C>::D<E>>

A<B::C<D>>

A<Fn() -> u8>

A<fn(u8) -> u8>

A<(u8, u16)>

A<[u8; 3]>

A<dyn Tr>

A<impl Tr>

A<Item: ?Sized>

A<Item:>

A<'static>

m!()

m![]

m! {}

a::m!(x y z)

$crate::m!(x)

⟦u8⟧

Vec<⟦u8⟧>

&⟦⟦u8⟧⟧

<⟦T⟧ as Tr>::A

Box<⟦Tr⟧ + Send>

A<⟦ -1 ⟧>

&'r#a r#u8

Fn::(u8) -> u8

FnMut(&mut u8)

Fn(u8,)
