::a::B

$crate::A

Self::A

Vec<T>

Vec::<T>

<T as Tr>::A

<T>::A

Fn(A) -> B

Fn::()
