// (empty input)

&'a

{}

3

fn

u8 u16

*u8

[u8 u16]

(u8 u16)

Vec<u8

Vec<u8 u16>

<T as Tr

<T Tr>::A

<T>

unsafe u8

fn(u8 u16)

impl

impl 3

dyn for<'a>

dyn ?

a::

a::fn

Fn(u8) ->

A<Item =>

A<'a 'b>

impl use<3>

for<3> fn()

m!
