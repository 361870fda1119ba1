u8

r#type

&'a mut T

&'r#a T

&&T

*const T

*mut T

[T]

[T; 4]

()

(T,)

(T, U)

(T)

!

_

⟦u8⟧

m!(a b)

a::m![x]
